/*
 * Plays a stream through the emulated player and compares the result with the same frames run
 * without it. check_player sets two pictures side by side: the screen that the run's final VRAM
 * and registers show, and the VRAM the bare frames leave. What is wrong with the run goes into
 * problems and the check still returns true; false means that the stream could not be played or
 * its frames not run. The remaining functions turn the results into text.
 */
#include "compiler/check/player_check.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "compiler/check/frame_check.h"
#include "compiler/check/player_image.h"
#include "compiler/check/player_screen.h"
#include "compiler/vdp/vdp_chip.h"

namespace {
// VRAM after every frame has run straight from the set-up the player makes, without the player.
bool frames_alone(std::span<const Byte> stream, const Machine& target, std::vector<Byte>& picture,
                  std::string& error) {
  std::vector<std::span<const Byte>> frames;
  if (!split_stream(stream, frames, error)) return false;
  Vram vram{};
  fill_solid_patterns(vram);
  // One VRAM serves all the frames in order, since a frame builds on what the ones before it left.
  // The verdict in check is dropped: only a frame that can't be run ends the loop.
  for (std::size_t n = 0; n < frames.size(); ++n) {
    FrameCheck check;
    if (!check_frame(frames[n], vram, target, check, error)) {
      error = frame_name(n) + ": " + error;
      return false;
    }
  }
  picture = picture_in_vram(vram);
  return true;
}

std::string picture_difference(const std::vector<Byte>& picture, const std::vector<Byte>& expected) {
  // The search stops only at the end of picture, so expected must be at least as long.
  const auto [at, _] = std::mismatch(picture.begin(), picture.end(), expected.begin());
  if (at == picture.end()) return "";
  const auto i = at - picture.begin();
  // The picture's first row is its bottom one: i = 2 * picture_width + 5 is x 5 in the third row
  // from the bottom, so y is picture_height - 3.
  const auto x = i % picture_width, y_from_top = picture_height - 1 - i / picture_width;
  return "the final picture shows colour " + std::to_string(*at) + " at " + std::to_string(x) + "," +
         std::to_string(y_from_top) + " where the frames leave " + std::to_string(expected[i]);
}

void find_problems(PlayerCheck& check) {
  auto& p = check.problems;
  if (!vdp_bitmap_mode(check.run.registers)) p.push_back("the VDP is not in the bitmap mode");
  for (std::size_t n = 0; n < check.run.frames.size(); ++n) {
    const PlayedFrame& f = check.run.frames[n];
    const std::string frame = frame_name(n) + ": ";
    // A negative moment means that it never came, so the cycles are compared only once both entry
    // and return are known. A run longer than largest_header_cycles must have that cap in its
    // header, not its true count.
    if (f.entered < 0) {
      p.push_back(frame + "the player never entered the code");
    } else if (f.returned < 0) {
      p.push_back(frame + "the code never returned to the player");
    } else if (std::min<long>(f.code_cycles(), largest_header_cycles) != f.header_cycles) {
      p.push_back(frame + "the header says " + std::to_string(f.header_cycles) + " cycles, the code took " +
                  std::to_string(f.code_cycles()));
    }
  }
  const std::string difference = picture_difference(check.picture, check.expected);
  if (!difference.empty()) p.push_back(difference);
}
}  // namespace

bool check_player(std::span<const Byte> stream, const Machine& target, bool display_on, PlayerCheck& check,
                  std::string& error, const PlayerMachine::FrameEndObserver& watch) {
  check = PlayerCheck{};
  // The bare frames run only after the play has succeeded, so error holds the reason of the first
  // step that failed.
  if (!play_stream(stream, target, host_for(target, display_on), check.run, error, watch) ||
      !frames_alone(stream, target, check.expected, error)) {
    return false;
  }
  check.picture = picture_area(vdp_screen(check.run.vram, check.run.registers));
  find_problems(check);
  return true;
}

std::string played_frame_line(std::size_t n, const PlayedFrame& f) {
  const auto s = [](long v) { return std::to_string(v); };
  return "frame=" + s(static_cast<long>(n + 1)) + " entered=" + s(f.entered) + " cycles=" + s(f.code_cycles()) +
         " header_cycles=" + s(f.header_cycles) + " done=" + s(f.done) +
         " min_gap=" + (f.timing.min_gap ? s(*f.timing.min_gap) : std::string("none")) +
         " crowded=" + s(f.timing.crowded_writes) + " late=" + s(f.timing.late_colour_writes) +
         (f.blank ? " BLANK" : "") + (f.overrun ? " OVERRUN" : "");
}

std::string player_summary(const PlayerCheck& check, const std::string& measures) {
  const std::vector<PlayedFrame>& frames = check.run.frames;
  // The entry latency of the frames played on the frame interrupt; blank ones start when the display is off.
  std::optional<std::pair<long, long>> latency;
  // Entries at 30, 42 and 35 cycles print latency=30-42; when all frames are blank, latency stays
  // empty and prints none.
  for (const PlayedFrame& f : frames) {
    if (f.blank) continue;
    latency = latency ? std::pair(std::min(latency->first, f.entered), std::max(latency->second, f.entered))
                      : std::pair(f.entered, f.entered);
  }
  const auto crowded = std::ranges::count_if(frames, [](const PlayedFrame& f) { return f.timing.crowded(); });
  long late = 0;
  for (const PlayedFrame& f : frames) late += f.timing.late_colour_writes;
  // measures goes in as it stands, so it must be empty or bring its own leading space, as
  // BehindWatch::summary does.
  return "frames=" + std::to_string(frames.size()) + " blank=" + std::to_string(check.run.blanks()) +
         " overruns=" + std::to_string(check.run.overruns()) +
         " crowded=" + std::to_string(crowded) + " late=" + std::to_string(late) +
         " start=" + std::to_string(check.run.start_cycles) + " stack=" + std::to_string(check.run.stack_bytes) +
         " latency=" +
         (latency ? std::to_string(latency->first) + "-" + std::to_string(latency->second) : std::string("none")) +
         measures + " picture=" + (check.picture == check.expected ? "same" : "different");
}
