/*
 * Guards, names and writes velmora-check's output files, and prints its error lines. output_fault
 * runs on the parsed options, before a frame is run, so a clash between names is refused while the
 * files are still untouched. write_outputs comes at the end, with the VRAM and picture the check
 * left. The list of output options stands both in output_clash and in output_fault, so a new
 * output has to be added to the two.
 */
#include "check_outputs.h"

#include <iterator>
#include <utility>

#include "base/atomic_file.h"
#include "base/standard_streams.h"
#include "image/png.h"

namespace {
std::optional<std::string> output_clash(const Options& o) {
  const std::pair<const char*, const std::string*> inputs[] = {
      {"the frame file", &o.file}, {"--vram-in", &o.vram_in}, {"--exact", &o.exact}};
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--vram-out", &o.vram_out}, {"--png", &o.png}, {"--gif", &o.watch.gif}, {"--sheet", &o.watch.sheet},
      {"--screen", &o.watch.screen}};
  for (std::size_t k = 0; k < std::size(outputs); ++k) {
    const auto& [option, output] = outputs[k];
    if (output->empty()) continue;
    for (const auto& [input_name, input] : inputs) {
      // An input that wasn't given, or that is standard input, has no file an output could
      // replace.
      if (!input->empty() && *input != "-" && replaces_input(*input, *output)) {
        return std::string(option) + " names " + input_name + ", " + *output + ", which it would replace";
      }
    }
    // Comparing with the earlier outputs alone meets each pair once and never an output with
    // itself: --gif, at k = 2, is compared with --vram-out and --png.
    for (std::size_t j = 0; j < k; ++j) {
      const auto& [other, earlier] = outputs[j];
      if (!earlier->empty() && same_file_written(*earlier, *output)) {
        return std::string(other) + " and " + option + " name the same file, " + *output;
      }
    }
  }
  return std::nullopt;
}
}  // namespace

// Returns the status it was given, so a caller can print and leave in one statement, or ignore the
// result where the problem is just one of several.
int fail(const std::string& message, int status) {
  print_error_line("velmora-check: " + message);
  return status;
}

int fail(const Failure& failure) { return fail(failure.message, failure.status); }

std::optional<std::string> output_fault(const Options& o) {
  for (const auto& [option, output] : {std::pair{"--vram-out", &o.vram_out}, std::pair{"--png", &o.png},
                                       std::pair{"--gif", &o.watch.gif}, std::pair{"--sheet", &o.watch.sheet},
                                       std::pair{"--screen", &o.watch.screen}}) {
    // Looked at before the clashes, so that output_clash gets names of files and not the dash.
    if (*output == "-") {
      return std::string(option) + " can't write to standard output, which carries the report";
    }
  }
  return output_clash(o);
}

Result<void> write_outputs(const Options& options, const Vram& vram, const Bitmap& picture) {
  // The VRAM goes first, and a failure returns at once, so the PNG is then not written. --gif,
  // --sheet and --screen are not handled here.
  if (!options.vram_out.empty()) {
    if (const Result<void> written = write_output_file(options.vram_out, vram); !written.ok()) {
      return Failure{"can't write " + options.vram_out + ": " + written.message()};
    }
  }
  if (!options.png.empty()) {
    if (const Result<void> written = write_png(picture, options.png); !written.ok()) {
      return Failure{"can't write " + options.png + ": " + written.message()};
    }
  }
  return {};
}
