/*
 * Checks a recorded stream frame by frame and reports each one. The same VRAM goes through every
 * check_frame, so a frame is judged on what the ones before it left. A read error is held in ended
 * until the loop is over and the output is flushed; the outputs are written only when the stream
 * ended well.
 */
#include "stream_mode.h"

#include <string>

#include "base/standard_streams.h"
#include "check_inputs.h"
#include "check_outputs.h"
#include "emulator/frame_check.h"
#include "emulator/stream_reader.h"
#include "emulator/vram_picture.h"
#include "frame_mode.h"

int check_stream(const Options& options, InputFile& input, StreamReader& reader, Vram& vram) {
  if (const Result<std::size_t> read = read_through(options, input); !read.ok()) return fail(read.failure());
  bool clean = true;
  Result<void> ended;
  for (;;) {
    const Result<StreamReader::Next> next = reader.next();
    if (!next.ok()) ended = next.failure();
    if (!next.ok() || *next == StreamReader::Next::end) break;
    const std::size_t n = reader.frames() - 1;
    const std::string where = frame_name(n) + ": ";
    FrameCheck check;
    if (const Result<void> checked = check_frame(reader.frame(), vram, options.machine, check); !checked.ok()) {
      return fail(options.file + ": " + where + checked.message());
    }
    // report_frame stands left of && so that a frame is still reported after an earlier one
    // failed.
    clean = report_frame(options, check, "frame=" + std::to_string(n + 1) + " ", where) && clean;
    if (!clean && !options.keep_going) {
      // The frames after the failed one are only counted.
      ended = reader.read_to_end();
      // Frame n is counted too: with 10 frames and n = 4, 10 - 4 - 1 leaves 5.
      if (const std::size_t rest = reader.frames() - n - 1; rest > 0) {
        fail("stopped after " + frame_name(n) + "; --keep-going checks the " + std::to_string(rest) +
             " frames after it");
      }
      break;
    }
  }
  flush_standard_output();
  if (!ended.ok()) return fail(stream_failure(options, input, reader, ended.failure()));
  if (const Result<void> written = write_outputs(options, vram, vram_picture(vram)); !written.ok()) {
    return fail(written.failure());
  }
  return clean ? 0 : 1;
}
