#include "stream_mode.h"

#include <string>

#include "base/standard_streams.h"
#include "check_inputs.h"
#include "check_outputs.h"
#include "emulator/frame_check.h"
#include "emulator/stream_reader.h"
#include "emulator/vram_picture.h"
#include "frame_mode.h"

int check_stream(const Options& options, InputFile& input, Vram& vram) {
  std::size_t frames_ahead = 0;
  if (const int failed = read_through(options, input, frames_ahead)) return failed;
  StreamReader reader(StreamReader::descriptor(input.descriptor()));
  std::string error;
  bool clean = true;
  StreamReader::Next next;
  while ((next = reader.next(error)) == StreamReader::Next::frame) {
    const std::size_t n = reader.frames() - 1;
    const std::string where = frame_name(n) + ": ";
    FrameCheck check;
    if (!check_frame(reader.frame(), vram, options.machine, check, error)) {
      return fail(options.file + ": " + where + error);
    }
    clean = report_frame(options, check, "frame=" + std::to_string(n + 1) + " ", where) && clean;
    if (!clean && !options.keep_going) break;
  }
  if (next == StreamReader::Next::frame) {
    // The frames after the failed one are only counted.
    const std::size_t failed = reader.frames() - 1;
    next = reader.read_to_end(error);
    if (const std::size_t rest = reader.frames() - failed - 1; rest > 0) {
      fail("stopped after " + frame_name(failed) + "; --keep-going checks the " + std::to_string(rest) +
           " frames after it");
    }
  }
  flush_standard_output();
  if (next != StreamReader::Next::end) return stream_failure(options, input, reader, error);
  if (const int failed = write_outputs(options, vram, vram_picture(vram))) return failed;
  return clean ? 0 : 1;
}
