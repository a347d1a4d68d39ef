#include "player_mode.h"

#include <functional>
#include <string>
#include <vector>

#include "base/standard_streams.h"
#include "behind_watch.h"
#include "check_inputs.h"
#include "check_outputs.h"
#include "chip/palette.h"
#include "emulator/fit_check.h"
#include "emulator/ride_watch.h"
#include "emulator/stream_reader.h"
#include "player_check.h"

namespace {
// Why the frame played breaks the rules of --fit: those of its code, and it must be back before the next frame
// interrupt.
std::vector<std::string> played_fit_problems(const PlayedFrame& f, const Machine& target) {
  std::vector<std::string> problems = fit_problems(f.header_cycles, f.timing, target);
  if (f.timing.crowded()) problems.push_back(std::to_string(f.timing.crowded_writes) + " crowded writes");
  if (f.overrun) problems.push_back("the next frame interrupt came before the code returned");
  return problems;
}

}  // namespace

// One line per frame played, one per display frame, a summary, then what went wrong. Overruns are reported, not
// failed: a frame that builds much of the picture may take several display frames, and the player keeps the next
// one in step. Crowded writes fail (the VDP loses them); late colour writes fail with --strict; with --fit every
// frame keeps its rules.
int report_play(const Options& options, const Machine& target, std::size_t frames, StreamReader* exact,
                const std::string& exact_name, const Playing& play) {
  RideWatch watch(options.watch);
  if (const Result<void> fits = watch.fits(frames); !fits.ok()) return fail(fits.failure());
  StreamReader none(StreamReader::bytes({}));
  std::size_t played = 0;
  BehindWatch behind(exact ? *exact : none, target, played);
  const PlayerMachine::FrameEndObserver pictures = watch.observer(played);
  const auto observer = [&](const PlayerMachine& m) {
    if (pictures) pictures(m);
    if (exact) behind.see(m);
  };
  std::vector<std::string> fit_failures;
  const auto print = [&](std::size_t n, const PlayedFrame& f) {
    write_standard_output(played_frame_line(n, f, options.fit) + "\n");
    played = n + 1;
    if (!options.fit) return;
    for (const std::string& problem : played_fit_problems(f, target)) {
      fit_failures.push_back(frame_name(n) + ": " + problem);
    }
  };
  PlayerCheck check;
  if (const Result<void> checked = play(check, print, observer); !checked.ok()) {
    flush_standard_output();
    const int failed = fail(checked.failure());
    // A stream from a pipe that breaks midway has played its first frames: their pictures are written too.
    if (played > 0) {
      if (const Result<void> written = watch.write(); !written.ok()) fail(written.failure());
    }
    return failed;
  }
  if (exact) {
    if (const Result<void> behind_done = behind.finish(played); !behind_done.ok()) {
      return fail(exact_name + ": " + behind_done.message());
    }
  }
  for (std::size_t n = 0; n < behind.displays().size(); ++n) {
    write_standard_output(BehindWatch::line(n, behind.displays()[n]) + "\n");
  }
  write_standard_output(player_summary(check, exact ? behind.summary() : "", options.fit) + "\n");
  flush_standard_output();
  for (const std::string& problem : check.problems) fail(problem);
  const long late = check.tally.late_shown(options.fit);
  const bool late_fails = options.strict && late > 0;
  if (late_fails) fail(std::to_string(late) + " colour writes came late in frames on show");
  for (const std::string& problem : fit_failures) fail(problem);
  if (const Result<void> written = write_outputs(options, check.run.vram, picture_bitmap(check.picture));
      !written.ok()) {
    return fail(written.failure());
  }
  if (const Result<void> written = watch.write(); !written.ok()) return fail(written.failure());
  return check.clean() && !late_fails && fit_failures.empty() ? 0 : 1;
}

// The exact pictures come from --exact, or from a second reading of the stream itself; a stream from a pipe
// without --exact is played without them, and the display frames are not measured.
int play_stream(const Options& options, InputFile& input, StreamReader& reader) {
  const Result<std::size_t> frames = read_through(options, input);
  if (!frames.ok()) return fail(frames.failure());
  InputFile exact_input;
  const std::string& exact_name = options.exact.empty() ? options.file : options.exact;
  const bool measured = !options.exact.empty() || input.regular();
  if (measured) {
    if (const Result<void> opened = exact_input.open(exact_name); !opened.ok()) return fail(opened.message(), 2);
  }
  StreamReader exact(StreamReader::descriptor(exact_input.descriptor()));
  const auto play = [&](PlayerCheck& check, const auto& print, const PlayerMachine::FrameEndObserver& watch) {
    const Result<void> checked = check_player(reader, options.machine, options.display_on, check, print, watch);
    return checked.ok() ? checked : stream_failure(options, input, reader, checked.failure());
  };
  return report_play(options, options.machine, *frames, measured ? &exact : nullptr, exact_name, play);
}
