/*
 * Compiles a video or numbered pictures into a stream of frames or a cartridge image. run reads
 * the options and encode does the work: it checks the outputs, opens the input, then steps through
 * display frames, showing at each the source picture due by then. The encoder's bytes go straight
 * to the stream, or into a buffer that is packed after the loop. Once the loop is over a failed
 * output only clears ok, so the other outputs are still tried and end_run gives the status.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "base/atomic_file.h"
#include "base/interruption.h"
#include "base/numbered_name.h"
#include "base/run_end.h"
#include "base/run_summary.h"
#include "base/standard_streams.h"
#include "base/whole_number.h"
#include "cart/cart_image.h"
#include "compressor/compressor_error.h"
#include "compressor/stream_record.h"
#include "encode/frame_times.h"
#include "encode/video_input.h"
#include "encode_options.h"

namespace {
constexpr const char* program = "velmora-encode";

// Hands the status back so that a caller can report and return in one statement; after the frame
// loop encode drops it and clears ok instead.
int fail(const std::string& why, int status) {
  print_error_line(std::string(program) + ": " + why);
  return status;
}

void warn(const std::string& what) { print_error_line(std::string(program) + ": warning: " + what); }

std::string damaged_passed_over(const VideoInput& input) {
  return std::to_string(input.damaged()) + " damaged video packet" + (input.damaged() == 1 ? "" : "s") +
         " passed over";
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// The display frames a source of duration seconds (0: unknown) makes from --start on, for the progress line.
long expected_frames(double duration, const EncodeOptions& o) {
  // A 10 second source with --start 4 at 60 Hz gives 360. An unknown duration, or a start past the
  // end, would come out negative or zero and gives 0.
  return std::max(0L, std::lround((duration - o.start) * o.settings.machine.refresh_hz));
}

// Whether writing path would replace a file that the input reads: the input itself, also as FFmpeg's file: names
// it, or one of the pictures that a numbered pattern names.
bool replaces_source(const std::string& input, const std::string& path) {
  // Both spellings are tested below, since a name that begins with "file:" may also be a real
  // file's name.
  const std::string file = input.starts_with("file:") ? input.substr(5) : input;
  return replaces_input(input, path) || replaces_input(file, path) || numbered_by(file, path);
}

// Refuses outputs that would replace the input or each other, and makes the folders they need.
Result<void> check_outputs(const EncodeOptions& o) {
  const std::pair<const char*, const std::string*> outputs[] = {{"-o", &o.output}, {"--png", &o.png},
                                                                {"--exact", &o.exact}};
  // Two streams on one output would run into each other. --png needs no such test: the option
  // parser already refuses "-" for it.
  if (o.output == "-" && o.exact == "-") return Failure{"-o and --exact can't both be standard output", 2};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    const std::string& path = *outputs[i].second;
    if (path.empty() || path == "-") continue;
    if (replaces_source(o.input, path)) {
      return Failure{std::string(outputs[i].first) + " names the input, " + path + ", which it would replace", 2};
    }
    // Only earlier outputs are compared, so each pair is tested once: --exact against -o and
    // --png, --png against -o.
    for (std::size_t j = 0; j < i; ++j) {
      if (same_file_written(*outputs[j].second, path)) {
        return Failure{std::string(outputs[i].first) + " and " + outputs[j].first + " name the same file, " + path,
                       2};
      }
    }
    if (const Result<void> ready = prepare_output_file(path); !ready.ok()) {
      return Failure{"can't write " + path + ": " + ready.message()};
    }
  }
  return {};
}

// The image packed from the frames kept, written whole, and its summary line on standard output.
Result<void> write_image(const EncodeOptions& o, const std::vector<Byte>& records) {
  Result<CartStream> stream = read_cart_stream(records);
  if (!stream.ok()) return stream.failure();
  // The buffer holds frames only, with no record that names a machine, so the machine has to be
  // set here before packing.
  stream->machine = o.settings.machine;
  const Result<std::vector<Byte>> image = pack_cartridge(*stream, {.system = o.cart});
  if (!image.ok()) return image.failure();
  if (const Result<void> written = write_output_file(o.output, *image); !written.ok()) {
    return Failure{"can't write " + o.output + ": " + written.message()};
  }
  // The summary is read back from the packed image, so it describes what was written rather than
  // what was asked for.
  write_standard_output(o.output + ": " + cart_summary(read_cart_descriptor(*image)->value(), image->size()) + "\n");
  return {};
}

int encode(const EncodeOptions& o) {
  if (const Result<void> checked = check_outputs(o); !checked.ok()) {
    return fail(checked.message(), checked.failure().status);
  }
  VideoInput input;
  if (const Result<void> opened = input.open(o.input, o.picture_rate, o.crop, o.start); !opened.ok()) {
    return fail(opened.message(), 2);
  }
  for (const std::string& warning : input.warnings()) warn(warning);
  // current is the picture on show and next the one read ahead; next holds a picture not yet shown
  // only while more is true.
  SourcePicture current, next;
  double current_seconds = 0, next_seconds = 0;
  if (!input.next(current, current_seconds)) {
    const std::string damaged = input.damaged() ? ", " + damaged_passed_over(input) : "";
    return fail("can't read " + o.input + ": no video frames" + (o.start > 0 ? " after --start" : "") + damaged, 2);
  }
  bool more = input.next(next, next_seconds);
  const FrameTimes times(o.settings.machine.refresh_hz, o.start);
  // Takes the source frames due by display frame n.
  const auto advance = [&](long n) {
    // A loop, as several source frames may fall due at once: from 120 a second at 60 Hz about
    // every other one is passed over. From 25 a second none is due at many display frames, and
    // current is shown again.
    while (more && times.due(next_seconds, n)) {
      std::swap(current, next);
      current_seconds = next_seconds;
      more = input.next(next, next_seconds);
    }
  };
  advance(0);
  const double end = current_seconds + input.frame_seconds();
  // Needs !more: only then is current the last picture, and end the end of the video. advance(0)
  // has already moved to the picture due at --start.
  if (o.start > 0 && !more && times.due(end, 0)) {
    return fail("can't read " + o.input + ": its video ends at " + seconds_text(end) + " s, before --start", 2);
  }
  // Before any temporary file exists, so that none is left behind.
  stop_on_signals();
  const long expected = o.frames ? o.frames : expected_frames(input.duration(), o);
  RunSummary summary(expected, true, RunSummary::progress_wanted(o.quiet, false), stderr, RunSummary::Clock::now(),
                     program);
  StreamRecord record, exact;
  const auto cant_open = [&](const std::string& path, const Result<void>& opened) {
    // A FIFO waits for its reader: stopped meanwhile, the run ends as any stopped run does, with no frame made.
    return stop_signal() ? end_run(summary, true)
                         : fail("can't write " + output_name(path) + ": " + opened.message(), 1);
  };
  if (!o.image()) {
    if (const Result<void> opened = record.open(o.output, o.settings.machine); !opened.ok()) {
      return cant_open(o.output, opened);
    }
  }
  // A cartridge image is packed from the whole stream at the end: its records are kept meanwhile, as long as an
  // image could still hold them.
  std::vector<Byte> records;
  // The room is used only for an image, and image() being true is what allows *o.cart to be read.
  const std::size_t room = o.image() ? cart_record_room(*o.cart) : 0;
  if (!o.exact.empty()) {
    if (const Result<void> opened = exact.open(o.exact, o.settings.machine); !opened.ok()) {
      return cant_open(o.exact, opened);
    }
  }
  const bool stream_on_stdout = o.output == "-" || o.exact == "-";
  Encoder encoder(o.settings);
  bool ok = true;
  // A signal ends the loop, not the program: the frames made so far are still finished and written
  // below.
  for (long n = 0; stop_signal() == 0 && (o.frames == 0 || n < o.frames); ++n) {
    advance(n);
    // Without a count the last source frame shows for as long as it lasts.
    if (o.frames == 0 && !more && n > 0 && times.due(current_seconds + input.frame_seconds(), n)) break;
    encoder.add(current);
    if (o.image()) {
      const std::span<const Byte> frame = encoder.frame();
      // Each record starts with the frame's length in two bytes, low byte first: 300 bytes give
      // 44, then 1. write_image reads the buffer back in this form.
      records.insert(records.end(), {static_cast<Byte>(frame.size()), static_cast<Byte>(frame.size() >> 8)});
      records.insert(records.end(), frame.begin(), frame.end());
      // Tested after each frame, so a long source stops at the first frame that doesn't fit. No
      // image has been written by then.
      if (records.size() > room) {
        return fail("the stream needs more than the " + grouped_digits(static_cast<long>(room)) + " bytes an " +
                        cart_system_name(*o.cart) + " cartridge holds by frame " + grouped_digits(n + 1) +
                        ": make fewer frames with --seconds or --frames",
                    1);
      }
    } else {
      record.append(encoder.frame());
    }
    if (!o.exact.empty()) exact.append(encoder.exact_frame());
    summary.frame_done(static_cast<int>(encoder.frame().size()));
  }
  if (o.image()) {
    if (const Result<void> written = write_image(o, records); !written.ok()) {
      fail(written.message(), 1);
      // Only the main output's loss is told to the summary; a failed --exact or --png just clears
      // ok.
      summary.record_lost();
      ok = false;
    }
  } else if (const Result<void> finished = record.finish(); !finished.ok()) {
    fail("can't write " + output_name(o.output) + ": " + finished.message(), 1);
    summary.record_lost();
    ok = false;
  }
  if (!o.exact.empty()) {
    if (const Result<void> finished = exact.finish(); !finished.ok()) {
      fail("can't write " + o.exact + ": " + finished.message(), 1);
      ok = false;
    }
  }
  if (!o.png.empty()) {
    if (const Result<void> written = write_chip_png(encoder.picture(), o.png); !written.ok()) {
      fail("can't write " + o.png + ": " + written.message(), 1);
      ok = false;
    }
  }
  // Left to the end because the count can grow for as long as packets are read.
  if (input.damaged()) warn(o.input + ": " + damaged_passed_over(input));
  const int status = end_run(summary, ok);
  if (o.settings.measure) {
    const std::string line = encoder.quality().line() + "\n";
    // When a stream has standard output, a line of text there would corrupt it, so the measures go
    // to standard error.
    if (stream_on_stdout) std::fputs(line.c_str(), stderr);
    else write_standard_output(line);
  }
  return status;
}

int run(int argc, char** argv) {
  const Result<EncodeOptions> options = parse_encode_options(argc, argv);
  if (!options.ok()) {
    // Printed without fail(), as the parser's own messages already begin with the program's name.
    print_error_line(options.message());
    return options.failure().status;
  }
  switch (options->mode) {
    case EncodeOptions::Mode::help: std::fputs(encode_help().c_str(), stdout); return 0;
    case EncodeOptions::Mode::version: std::printf("velmora-encode %s\n", VELMORA_VERSION); return 0;
    case EncodeOptions::Mode::encode: break;
  }
  // Given only when encoding, so help and version print nothing else.
  if (const std::optional<std::string> why = latency_warning(options->settings.machine)) warn(*why);
  return encode(*options);
}
}  // namespace

int main(int argc, char** argv) {
  return program_main(program, [&] {
    try {
      return run(argc, argv);
    } catch (const CompressorError& e) {
      // The compressor throws where the rest returns a Result; caught here, its error ends the
      // program with the status 2 that bad options give.
      return fail(e.what(), 2);
    }
  });
}
