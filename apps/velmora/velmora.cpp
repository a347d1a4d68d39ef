/*
 * Runs the program from start to exit status: it parses the options, loads or builds the layout
 * and hands both to the headless or the interactive run. Each step that fails prints its message
 * and returns its own status, so later steps can rely on valid options and a valid layout.
 */
#include <cstdio>
#include <string>

#include "allocator.h"
#include "base/standard_streams.h"
#include "cli_options.h"
#include "compressor/compressor_error.h"
#include "headless.h"
#include "interactive.h"
#include "railway/layout_file.h"

namespace {
int run(int argc, char** argv) {
  const Result<CliOptions> options = parse_cli(argc, argv);
  if (!options.ok()) {
    print_error_line(options.message());
    return options.failure().status;
  }
  // Help and version finish before the layout is touched, so a bad layout file cannot stop them.
  switch (options->mode) {
    case CliOptions::Mode::help:
      std::fputs(cli_help().c_str(), stdout);
      return 0;
    case CliOptions::Mode::version:
      std::printf("velmora %s\n", VELMORA_VERSION);
      return 0;
    default:
      break;
  }
  // Only a warning: the run goes on with the machine as given.
  if (const std::optional<std::string> why = latency_warning(options->machine)) {
    print_error_line("velmora: warning: " + *why);
  }
  // Only the layout in use is built: points take their ids in order of construction.
  Result<Layout> layout = options->layout.empty() ? Result<Layout>(built_in_layout()) : load_layout(options->layout);
  if (!layout.ok()) {
    print_error_line(layout.message());
    return layout.failure().status;
  }
  switch (options->mode) {
    case CliOptions::Mode::print_layout:
      // A failed write is reported on the way out, with its reason.
      write_standard_output(layout_text(*layout));
      return 0;
    case CliOptions::Mode::headless:
      return run_headless(*options, std::move(*layout));
    // Help and version have already returned, so only interactive is left.
    default:
      return run_interactive(*options, std::move(*layout));
  }
}
}  // namespace

int main(int argc, char** argv) {
  return program_main("velmora", [&] {
    // Comes before run, so the thresholds already hold for the frame buffers.
    keep_freed_memory();
    try {
      return run(argc, argv);
    } catch (const CompressorError& e) {
      print_error_line(std::string("velmora: ") + e.what());
      return 2;
    }
  });
}
