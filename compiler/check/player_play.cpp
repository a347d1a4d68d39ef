/*
 * Feeds frames one at a time to the example program in the emulated machine and measures how the
 * player runs them. play_records starts the program, then checks a frame's size, writes its record
 * into memory and lets play_one step until the program asks for the next. A frame's moments count
 * from the last frame interrupt before its code was entered. play_stream checks the whole stream
 * before the first frame is played, while play_records checks frames as they come.
 */
#include "compiler/check/player_play.h"

#include <algorithm>
#include <memory>

#include "compiler/check/player_image.h"
#include "compiler/check/player_machine.h"

namespace {
// vdp_init clears 16 KiB of VRAM in about 635,000 cycles; no frame the compressor writes takes 1.6 million.
constexpr long start_limit = 4'000'000;
constexpr long frame_limit = 1'600'000;
constexpr int record_length_bytes = 2;

// The loader: puts the record (length, then the frame) where the program looks for it.
void load_record(PlayerMachine& m, std::span<const Byte> frame) {
  std::span<Byte> window = m.memory().subspan(player_frame_window);
  // Low byte first: a frame of 300 bytes stores 2Ch, 01h. The size isn't checked here, so
  // player_takes must have accepted the frame.
  window[0] = static_cast<Byte>(frame.size() & 0xFF);
  window[1] = static_cast<Byte>(frame.size() >> 8);
  std::copy(frame.begin(), frame.end(), window.begin() + record_length_bytes);
}

// Runs the program from where it comes for a record until it comes for the next, following the frame's code
// in and out.
bool play_one(PlayerMachine& m, const Machine& target, PlayedFrame& played, std::string& error) {
  const long from = m.cycles();
  const int entry = player_frame_window + record_length_bytes + frame_header_bytes;
  long interrupt = 0, interrupts_at_entry = 0;
  int caller = -1, caller_sp = -1;
  // The program counter already stands at player_host_next_frame, so the test must come after a
  // first step.
  do {
    if (m.cycles() - from > frame_limit) {
      error = "the program did not come back for the next record within " + std::to_string(frame_limit) + " cycles";
      return false;
    }
    if (played.entered < 0 && m.pc() == entry) {
      // An interrupt at cycle 160,000 and an entry at 160,250 give entered 250.
      interrupt = m.last_frame_interrupt();
      interrupts_at_entry = m.frame_interrupts();
      played.entered = m.cycles() - interrupt;
      played.blank = !(m.vdp().registers()[1] & register1_display);
      // At entry the top of the stack holds the return address, and a RET leaves SP two higher.
      // Asking for both PC and SP keeps a pass through the same address at another stack depth
      // from counting as the return.
      caller_sp = m.sp() + 2;
      caller = m.word_at(m.sp());
    } else if (played.entered >= 0 && played.returned < 0 && m.pc() == caller && m.sp() == caller_sp) {
      played.returned = m.cycles() - interrupt;
      // An interrupt raised between entry and return means the code ran into another frame; a
      // blank frame isn't held to that.
      played.overrun = !played.blank && m.frame_interrupts() > interrupts_at_entry;
    }
    m.step();
  } while (m.pc() != player_host_next_frame);
  played.done = m.cycles() - interrupt;
  if (!played.blank) played.timing = time_writes(m.vdp().data_writes(), interrupt, target, m.vdp().address_writes());
  return true;
}
}  // namespace

bool start_program(PlayerMachine& m, std::string& error) {
  while (m.pc() != player_host_next_frame) {
    if (m.cycles() > start_limit) {
      error = "the program did not come for its first frame record";
      return false;
    }
    m.step();
  }
  return true;
}

bool player_takes(std::span<const Byte> frame, std::size_t n, FrameLayout& layout, std::string& error) {
  const std::size_t room = Z80Machine::memory_size - player_frame_window - record_length_bytes;
  if (!read_frame_layout(frame, layout, error)) {
    error = frame_name(n) + ": " + error;
    return false;
  }
  if (frame.size() > room) {
    error = frame_name(n) + " of " + std::to_string(frame.size()) + " bytes does not fit in the " +
            std::to_string(room) + " bytes above the frame window";
    return false;
  }
  return true;
}

bool player_takes_all(StreamReader& reader, std::string& error) {
  for (;;) {
    switch (reader.next(error)) {
      case StreamReader::Next::end: return true;
      case StreamReader::Next::frame: break;
      default: return false;
    }
    FrameLayout layout;
    if (!player_takes(reader.frame(), reader.frames() - 1, layout, error)) return false;
  }
}

bool play_records(StreamReader& reader, const Machine& target, const Z80Image& host, PlayerRun& run,
                  const FramePlayed& played, std::string& error, const PlayerMachine::FrameEndObserver& watch) {
  run = PlayerRun{};
  const auto machine = std::make_unique<PlayerMachine>(target, host);
  PlayerMachine& m = *machine;
  // The first record is read before anything runs, so that an empty or unreadable input runs nothing.
  StreamReader::Next next = reader.next(error);
  // An input that ends at once skips both the start and the loop, and succeeds with nothing
  // played.
  if (next == StreamReader::Next::frame && !start_program(m, error)) return false;
  run.start_cycles = m.cycles();
  // Set only now, so the frame ends during the set-up don't reach watch.
  m.on_frame_end(watch);

  for (; next == StreamReader::Next::frame; next = reader.next(error)) {
    const std::size_t n = reader.frames() - 1;
    FrameLayout layout;
    if (!player_takes(reader.frame(), n, layout, error)) return false;
    load_record(m, reader.frame());
    // time_writes takes the whole log, so it must hold this frame's writes alone.
    m.vdp().clear_writes();
    PlayedFrame frame;
    frame.header_cycles = layout.header_cycles;
    if (!play_one(m, target, frame, error)) {
      error = frame_name(n) + ": " + error;
      return false;
    }
    if (!played(reader.frame(), frame, error)) return false;
  }
  if (next != StreamReader::Next::end) return false;
  // The stack grows down from the window, so its lowest point gives the most bytes used.
  run.stack_bytes = player_frame_window - m.lowest_sp();
  run.vram = m.vram();
  run.registers = m.vdp().registers();
  // The last frame's writes can still be waiting for a frame end to be seen, so the machine runs
  // on to the next one for watch. VRAM and registers are already copied into run.
  if (watch) {
    // The program waits for the next record: nothing writes the VDP before the next interrupt.
    const long seen = m.frame_interrupts();
    while (m.frame_interrupts() == seen) m.step();
  }
  return true;
}

bool play_stream(std::span<const Byte> stream, const Machine& target, const Z80Image& host, PlayerRun& run,
                 std::string& error, const PlayerMachine::FrameEndObserver& watch) {
  StreamReader all(StreamReader::bytes(stream));
  if (!player_takes_all(all, error)) return false;
  // player_takes_all has used up the first reader, so the play needs a fresh one.
  StreamReader reader(StreamReader::bytes(stream));
  std::vector<PlayedFrame> frames;
  const auto keep = [&](std::span<const Byte>, const PlayedFrame& played, std::string&) {
    frames.push_back(played);
    return true;
  };
  if (!play_records(reader, target, host, run, keep, error, watch)) return false;
  // play_records resets run when it starts, so the frames go in afterwards.
  run.frames = std::move(frames);
  return true;
}
