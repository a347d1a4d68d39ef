/*
 * Judges a played ride in two ways: by the timing of each frame in the player, and by whether the
 * final screen matches the frames run without the player. check_played supplies a judge that the
 * play function calls per frame; it runs the frame on a VRAM of its own, adds to the tally and
 * collects problems. The two pictures are compared when the play is over. check_player supplies
 * the play function for a stream, and the last two functions format the results.
 */
#include "player_check.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "chip/vdp_chip.h"
#include "emulator/frame_check.h"
#include "emulator/player_image.h"
#include "emulator/player_screen.h"

namespace {
std::string picture_difference(const std::vector<Byte>& picture, const std::vector<Byte>& expected) {
  // Stops at the first difference. expected must hold at least as many pixels as picture, since
  // mismatch is given no end for it.
  const auto [at, _] = std::mismatch(picture.begin(), picture.end(), expected.begin());
  if (at == picture.end()) return "";
  const auto i = at - picture.begin();
  // The pixels are stored from the bottom row up, so the row is turned over for the message: index
  // picture_width + 3 is column 3 of the second row from the bottom, y = picture_height - 2.
  const auto x = i % picture_width, y_from_top = picture_height - 1 - i / picture_width;
  return "the final picture shows colour " + std::to_string(*at) + " at " + std::to_string(x) + "," +
         std::to_string(y_from_top) + " where the frames leave " + std::to_string(expected[i]);
}

std::optional<std::string> frame_problem(const PlayedFrame& f) {
  // A negative time means that the event never came. Both are tested before the cycles are
  // compared, since a duration needs an entry and a return.
  if (f.entered < 0) return "the player never entered the code";
  if (f.returned < 0) return "the code never returned to the player";
  // The header's figure stops at largest_header_cycles, so the measured time is capped in the same
  // way; without that, longer code would be reported as a mismatch.
  if (std::min<long>(f.code_cycles(), largest_header_cycles) != f.header_cycles) {
    return "the header says " + std::to_string(f.header_cycles) + " cycles, the code took " +
           std::to_string(f.code_cycles());
  }
  return std::nullopt;
}
}  // namespace

void PlayTally::add(const PlayedFrame& f) {
  ++frames;
  blanks += f.blank;
  overruns += f.overrun;
  crowded += f.timing.crowded();
  late += f.timing.late_colour_writes;
  late_after_drawn += f.timing.late_after_drawn;
  // Blank frames start when the display is off, not on the frame interrupt.
  if (f.blank) return;
  // Keeps the smallest and largest entry so far: entries at 30, 25 and 40 give 30-30, 25-30 and
  // 25-40.
  latency = latency ? std::pair(std::min(latency->first, f.entered), std::max(latency->second, f.entered))
                    : std::pair(f.entered, f.entered);
}

Result<void> check_played(const Machine& target, const PlayRun& play, PlayerCheck& check,
                          const std::function<void(std::size_t n, const PlayedFrame&)>& played) {
  check = PlayerCheck{};
  // The frames also run one after another straight from the set-up the player makes, without it.
  Vram alone{};
  fill_solid_patterns(alone);
  blank_picture_names(alone);
  const auto judge = [&](std::span<const Byte> frame, const PlayedFrame& f) -> Result<void> {
    // Taken before the tally counts this frame, so the first frame has n = 0.
    const std::size_t n = static_cast<std::size_t>(check.tally.frames);
    FrameCheck run_alone;
    // A frame that can't be run alone ends the whole play with a failure, because the expected
    // picture would be wrong from then on. Timing problems are collected instead, and the play
    // goes on.
    if (const Result<void> checked = check_frame(frame, alone, target, run_alone); !checked.ok()) {
      return Failure{frame_name(n) + ": " + checked.message()};
    }
    check.tally.add(f);
    if (const std::optional<std::string> problem = frame_problem(f)) {
      check.problems.push_back(frame_name(n) + ": " + *problem);
    }
    // A crowded write is lost: the picture on the screen is not the one the frames make.
    if (f.timing.crowded()) check.problems.push_back(frame_name(n) + ": " + crowded_writes_problem(f.timing, target));
    played(n, f);
    return {};
  };
  // The play calls judge as it goes, so alone has had the frames by the time this returns, and
  // check.run holds the final VRAM and registers.
  if (Result<void> done = play(check.run, judge); !done.ok()) return done;
  check.expected = picture_in_vram(alone);
  check.picture = picture_area(vdp_screen(check.run.vram, check.run.registers));
  if (!vdp_bitmap_mode(check.run.registers)) {
    // Put at the front, ahead of the frames' own problems, as a wrong mode affects how the whole
    // screen is read.
    check.problems.insert(check.problems.begin(), "the VDP is not in the bitmap mode");
  }
  const std::string difference = picture_difference(check.picture, check.expected);
  if (!difference.empty()) check.problems.push_back(difference);
  return {};
}

Result<void> check_player(StreamReader& reader, const Machine& target, bool display_on, PlayerCheck& check,
                          const std::function<void(std::size_t n, const PlayedFrame&)>& played,
                          const PlayerMachine::FrameEndObserver& watch) {
  const Z80Image host = host_for(target, display_on);
  // Captures host and the reader by reference, which holds because check_played calls it before
  // this function returns.
  const auto play = [&](PlayerRun& run, const FramePlayed& judge) {
    return play_records(reader, target, host, run, judge, watch);
  };
  return check_played(target, play, check, played);
}

std::string played_frame_line(std::size_t n, const PlayedFrame& f, bool fit) {
  const auto s = [](long v) { return std::to_string(v); };
  // Frames are numbered from 1 here, though n starts at 0. min_gap has no value for some frames,
  // and the line then says none rather than a number that could be taken for a gap.
  return "frame=" + s(static_cast<long>(n + 1)) + " entered=" + s(f.entered) + " cycles=" + s(f.code_cycles()) +
         " header_cycles=" + s(f.header_cycles) + " done=" + s(f.done) +
         " min_gap=" + (f.timing.min_gap ? s(*f.timing.min_gap) : std::string("none")) +
         " crowded=" + s(f.timing.crowded_writes) + " late=" + s(f.timing.late_shown(fit)) +
         (f.blank ? " BLANK" : "") + (f.overrun ? " OVERRUN" : "");
}

std::string player_summary(const PlayerCheck& check, const std::string& measures, bool fit) {
  const PlayTally& t = check.tally;
  return "frames=" + std::to_string(t.frames) + " blank=" + std::to_string(t.blanks) +
         " overruns=" + std::to_string(t.overruns) + " crowded=" + std::to_string(t.crowded) +
         " late=" + std::to_string(t.late_shown(fit)) + " start=" + std::to_string(check.run.start_cycles) +
         " stack=" + std::to_string(check.run.stack_bytes) + " latency=" +
         (t.latency ? std::to_string(t.latency->first) + "-" + std::to_string(t.latency->second)
                    : std::string("none")) +
         measures + " picture=" + (check.picture == check.expected ? "same" : "different");
}
