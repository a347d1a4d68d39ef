/*
 * Checks a file that holds a single frame and reports on it. check_frame_file runs the frame on
 * the VRAM it is given, lets report_frame print the summary and judge the result, and then writes
 * the outputs from that same VRAM. The summary goes to standard output and the problems to
 * standard error.
 */
#include "frame_mode.h"

#include <vector>

#include "base/standard_streams.h"
#include "check_outputs.h"
#include "emulator/fit_check.h"
#include "emulator/stream_reader.h"
#include "emulator/vram_picture.h"

namespace {
// A file that fails as one frame but splits cleanly into several is most likely a stream given without --stream.
std::string stream_hint(std::span<const Byte> file) {
  // The hint is given for bytes that read to the end as a stream; otherwise it is empty and the
  // message stays as it was.
  StreamReader reader(StreamReader::bytes(file));
  if (!reader.read_to_end().ok()) return "";
  return " (it looks like a stream of " + std::to_string(reader.frames()) + " recorded frames: try --stream)";
}
}  // namespace

bool report_frame(const Options& options, const FrameCheck& check, const std::string& label,
                  const std::string& where) {
  write_standard_output(label + check_summary(check, options.fit) + "\n");
  for (const std::string& problem : check.problems) fail(where + problem);
  const int late = check.timing.late_shown(options.fit);
  // Late writes are counted in the summary in either case, but they fail the frame just with
  // --strict and when it isn't blank: 3 late writes in a blank frame pass.
  const bool late_fails = options.strict && !check.blank && late > 0;
  if (late_fails) fail(where + std::to_string(late) + " colour writes came late");
  const std::vector<std::string> fit = options.fit
                                           ? fit_problems(check.layout.header_cycles, check.timing, options.machine)
                                           : std::vector<std::string>();
  for (const std::string& problem : fit) fail(where + problem);
  // The verdict joins three separate judgements, since neither the strict rule nor the fit rules
  // add to check.problems.
  return check.clean() && !late_fails && fit.empty();
}

int check_frame_file(const Options& options, std::span<const Byte> file, Vram& vram) {
  FrameCheck check;
  if (const Result<void> checked = check_frame(file, vram, options.machine, check); !checked.ok()) {
    return fail(options.file + ": " + checked.message() + stream_hint(file));
  }
  const bool clean = report_frame(options, check, "", "");
  // The report is flushed before the files are written, so it is out ahead of an error line about
  // them.
  flush_standard_output();
  // A frame that ran but has problems still gets its outputs written; the exit status tells the
  // difference.
  if (const Result<void> written = write_outputs(options, vram, vram_picture(vram)); !written.ok()) {
    return fail(written.failure());
  }
  return clean ? 0 : 1;
}
