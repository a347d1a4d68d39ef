/*
 * Plays frame records on the emulated machine and measures each one. play_stream checks a whole
 * stream, then has play_records start the program and, record by record, load it into the window,
 * run it with play_record and pass the measurements to a callback. The program's arrival at
 * player_host_next_frame is the handshake: only there is a new record put in memory. finish_run
 * then takes the final state.
 */
#include "emulator/player_play.h"

#include <algorithm>
#include <memory>

#include "emulator/player_image.h"
#include "emulator/player_machine.h"

namespace {
// vdp_init clears 16 KiB of VRAM in about 635,000 cycles; no frame the compressor writes takes 1.6 million.
constexpr long frame_limit = 1'600'000;

// The loader: puts the record (length, then the frame) where the program looks for it.
void load_record(PlayerMachine& m, std::span<const Byte> frame) {
  std::span<Byte> window = m.memory().subspan(player_frame_window);
  expects(frame.size() + record_length_bytes <= window.size());  // player_takes said so
  // Low byte first: a frame of 300 bytes gives 2Ch, 01h.
  window[0] = static_cast<Byte>(frame.size() & 0xFF);
  window[1] = static_cast<Byte>(frame.size() >> 8);
  std::copy(frame.begin(), frame.end(), window.begin() + record_length_bytes);
}

}  // namespace

// Steps the machine from one request for a record to the next, watching pc for the frame's entry
// and its return. Times are counted from the last frame interrupt before entry, held in interrupt,
// so a later interrupt during the frame does not shift them.
Result<void> play_record(PlayerMachine& m, const Machine& target, const RecordPlace& place, PlayedFrame& played) {
  const long from = m.cycles();
  long interrupt = 0, interrupts_at_entry = 0;
  int caller = -1, caller_sp = -1;
  // The test is at the end because pc may already be at place.back on entry, as it is when
  // play_records calls; tested first, the loop would stop before the record was played.
  do {
    if (m.cycles() - from > frame_limit) {
      return Failure{"the program did not come back for the next record within " + std::to_string(frame_limit) +
                     " cycles"};
    }
    // Only the first arrival counts. place.shown, when given, must also agree that the frame is
    // what the address shows.
    if (played.entered < 0 && m.pc() == place.entry && (!place.shown || place.shown(m))) {
      interrupt = m.last_frame_interrupt();
      interrupts_at_entry = m.frame_interrupts();
      played.entered = m.cycles() - interrupt;
      played.blank = !(m.vdp().registers()[1] & register1_display);
      // At entry the return address is on top of the stack. With sp at 7FF0h and 4123h there, the
      // frame has returned once pc is 4123h and sp is 7FF2h; pc alone could match at another stack
      // depth.
      caller_sp = m.sp() + 2;
      caller = m.word_at(m.sp());
    } else if (played.entered >= 0 && played.returned < 0 && m.pc() == caller && m.sp() == caller_sp) {
      played.returned = m.cycles() - interrupt;
      // A frame played with the display off may run across interrupts without being an overrun.
      played.overrun = !played.blank && m.frame_interrupts() > interrupts_at_entry;
    }
    m.step();
  } while (m.pc() != place.back);
  played.done = m.cycles() - interrupt;
  if (!played.blank) played.timing = time_writes(m.vdp().data_writes(), interrupt, target, m.vdp().address_writes());
  return {};
}

void finish_run(PlayerMachine& m, int stack_top, PlayerRun& run, const PlayerMachine::FrameEndObserver& watch) {
  // Read before the extra steps below. A stack from 8000h that got down to 7FE8h used 24 bytes.
  run.stack_bytes = stack_top - m.lowest_sp();
  run.vram = m.vram();
  run.registers = m.vdp().registers();
  if (watch) {
    // The program waits for the next record: nothing writes the VDP before the next interrupt.
    const long seen = m.frame_interrupts();
    while (m.frame_interrupts() == seen) m.step();
  }
}

Result<void> start_program(PlayerMachine& m) {
  while (m.pc() != player_host_next_frame) {
    if (m.cycles() > start_limit) return Failure{"the program did not come for its first frame record"};
    m.step();
  }
  return {};
}

Result<FrameLayout> player_takes(std::span<const Byte> frame, std::size_t n) {
  // What is left above the window after the length word: a window at C000h would leave 16,382
  // bytes.
  const std::size_t room = Z80Machine::memory_size - player_frame_window - record_length_bytes;
  const Result<FrameLayout> layout = read_frame_layout(frame);
  if (!layout.ok()) return Failure{frame_name(n) + ": " + layout.message()};
  if (frame.size() > room) {
    return Failure{frame_name(n) + " of " + std::to_string(frame.size()) + " bytes does not fit in the " +
                   std::to_string(room) + " bytes above the frame window"};
  }
  return layout;
}

Result<void> player_takes_all(StreamReader& reader) {
  for (;;) {
    const Result<StreamReader::Next> next = reader.next();
    if (!next.ok()) return next.failure();
    if (*next == StreamReader::Next::end) return {};
    // frames() already counts the record just read, so its number from 0 is one less.
    const Result<FrameLayout> layout = player_takes(reader.frame(), reader.frames() - 1);
    if (!layout.ok()) return layout.failure();
  }
}

Result<void> play_records(StreamReader& reader, const Machine& target, const Z80Image& host, PlayerRun& run,
                          const FramePlayed& played, const PlayerMachine::FrameEndObserver& watch) {
  run = PlayerRun{};
  const auto machine = std::make_unique<PlayerMachine>(target, host);
  PlayerMachine& m = *machine;
  // The first record is read before anything runs, so that an empty or unreadable input runs nothing.
  Result<StreamReader::Next> next = reader.next();
  if (!next.ok()) return next.failure();
  if (*next == StreamReader::Next::frame) {
    if (Result<void> started = start_program(m); !started.ok()) return started;
  }
  run.start_cycles = m.cycles();
  // Set after the start-up, so watch sees none of the frames that end during it.
  m.on_frame_end(watch);

  while (*next == StreamReader::Next::frame) {
    const std::size_t n = reader.frames() - 1;
    // Checked here as well, since a caller may come with a reader that player_takes_all has not
    // gone through; load_record relies on it for the size.
    const Result<FrameLayout> layout = player_takes(reader.frame(), n);
    if (!layout.ok()) return layout.failure();
    load_record(m, reader.frame());
    // Drops the writes of the start-up or of the record before, which would otherwise be timed as
    // this frame's.
    m.vdp().clear_writes();
    PlayedFrame frame;
    frame.header_cycles = layout->header_cycles;
    const RecordPlace place{player_frame_window + record_length_bytes + frame_header_bytes, player_host_next_frame, {}};
    if (const Result<void> one = play_record(m, target, place, frame); !one.ok()) {
      return Failure{frame_name(n) + ": " + one.message()};
    }
    // Called before reader.next(), while reader.frame() is still the record just played.
    if (Result<void> seen = played(reader.frame(), frame); !seen.ok()) return seen;
    next = reader.next();
    if (!next.ok()) return next.failure();
  }
  finish_run(m, player_frame_window, run, watch);
  return {};
}

Result<void> play_stream(std::span<const Byte> stream, const Machine& target, const Z80Image& host, PlayerRun& run,
                         const PlayerMachine::FrameEndObserver& watch) {
  // Checking reads the stream to its end, so playing needs a second reader from the start. A bad
  // record anywhere thus fails before one instruction runs.
  StreamReader all(StreamReader::bytes(stream));
  if (Result<void> playable = player_takes_all(all); !playable.ok()) return playable;
  StreamReader reader(StreamReader::bytes(stream));
  std::vector<PlayedFrame> frames;
  const auto keep = [&](std::span<const Byte>, const PlayedFrame& played) -> Result<void> {
    frames.push_back(played);
    return {};
  };
  if (Result<void> done = play_records(reader, target, host, run, keep, watch); !done.ok()) return done;
  // Stored last, as play_records begins by resetting run.
  run.frames = std::move(frames);
  return {};
}
