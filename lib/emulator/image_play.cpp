#include "emulator/image_play.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "emulator/frame_file.h"
#include "emulator/rom_mapper.h"
#include "emulator/sg1000_memory.h"

namespace {
constexpr int msx_init_vector = 0x4002;  // the "AB" header's INIT
// Where a BIOS's stack is when it calls INIT: below its work area in page 3.
constexpr int msx_init_stack = 0xF380;
constexpr int sg1000_reset_stack = 0xFFFF;
constexpr int msx_system_end = 0x8000;  // the system ROM fills pages 0 and 1

std::string hex(int addr) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", addr & 0xFFFF);
  return text;
}

// The cartridge's memory on the machine it runs on, and the Z80 over it.
class ImageMachine {
 public:
  ImageMachine(std::span<const Byte> image, const CartDescriptor& d, const MsxLayout& layout) {
    if (d.system == CartSystem::sg1000) {
      sg1000_ = std::make_unique<Sg1000Memory>(image);
      machine_ = std::make_unique<PlayerMachine>(d.machine, *sg1000_, 0, sg1000_reset_stack);
      return;
    }
    rom_ = std::make_unique<MapperRom>(image, d.mapper == CartMapper::ascii8 ? RomMapper::ascii8 : RomMapper::ascii16);
    msx_ = std::make_unique<MsxMemory>(layout, *rom_);
    msx_->enter_cartridge();
    const int init = rom_->read(msx_init_vector) | rom_->read(msx_init_vector + 1) << 8;
    // The BIOS called INIT: its return address, in the system ROM, is on the stack.
    const int sp = msx_init_stack - 2;
    msx_->ram()[sp] = 0;
    msx_->ram()[sp + 1] = 0;
    machine_ = std::make_unique<PlayerMachine>(d.machine, *msx_, init, sp);
  }

  PlayerMachine& machine() { return *machine_; }

  bool in_system_rom(int pc) const {
    return msx_ && pc < msx_system_end && msx_->slot_at(pc) == msx_->layout().system;
  }

  // Whether the memory shows the record's bytes at addr, as the host switched its view in.
  bool shows(const CartRecord& r, int addr) const {
    if (!msx_) return true;
    const int window_bank = r.bank_base + (addr - MapperRom::view_start) / rom_->bank_size();
    return msx_->slot_at(addr) == msx_->layout().cartridge && rom_->bank_at(addr) == window_bank;
  }

  bool at_marker(int addr) const { return holds(addr, cart_skip_marker) || holds(addr, cart_end_marker); }

 private:
  bool holds(int addr, const Byte (&marker)[cart_marker_bytes]) const {
    for (int k = 0; k < cart_marker_bytes; k += 2) {
      if (machine_->word_at(addr + k) != (marker[k] | marker[k + 1] << 8)) return false;
    }
    return true;
  }

  std::unique_ptr<MapperRom> rom_;
  std::unique_ptr<MsxMemory> msx_;
  std::unique_ptr<Sg1000Memory> sg1000_;
  std::unique_ptr<PlayerMachine> machine_;
};

// Runs until the program is at next_record, within limit cycles from now.
Result<void> run_to(ImageMachine& im, int next_record, long limit, const std::string& what) {
  PlayerMachine& m = im.machine();
  const long from = m.cycles();
  while (m.pc() != next_record) {
    if (im.in_system_rom(m.pc())) return Failure{what + " ran the system ROM at " + hex(m.pc())};
    if (m.cycles() - from > limit) {
      return Failure{what + " did not come to next_record (" + hex(next_record) + ") within " +
                     std::to_string(limit) + " cycles"};
    }
    m.step();
  }
  return {};
}

// From next_record, wherever HL is, to next_record with HL at the record: past the skip markers on the way.
Result<void> come_to(ImageMachine& im, const CartRecord& r, int next_record, const std::string& what) {
  PlayerMachine& m = im.machine();
  while (m.hl() != r.address || !im.shows(r, r.address)) {
    if (!im.at_marker(m.hl())) {
      return Failure{what + ": the host came for a record at " + hex(m.hl()) + ", where the image has none, not " +
                     "at " + hex(r.address) + " in bank " + std::to_string(r.bank_base)};
    }
    m.step();
    if (Result<void> back = run_to(im, next_record, start_limit, what + ": the host"); !back.ok()) return back;
  }
  return {};
}

// After the last record: the host holds the last picture, or, looping, starts again and comes to the first.
Result<void> end_as_told(ImageMachine& im, const CartDescriptor& d, const CartRecord& first) {
  PlayerMachine& m = im.machine();
  m.on_frame_end({});
  if (d.loops) {
    m.step();
    if (Result<void> back = run_to(im, d.next_record, start_limit, "the image loops, but the host"); !back.ok()) {
      return back;
    }
    return come_to(im, first, d.next_record, "the image loops, but after its last frame");
  }
  const long from = m.cycles();
  while (!(m.halted() && !m.interrupts_enabled())) {
    if (m.cycles() - from > start_limit) return Failure{"the image does not stop after its last frame"};
    m.step();
  }
  return {};
}
}  // namespace

Result<void> play_image(std::span<const Byte> image, const CartDescriptor& descriptor, const MsxLayout& layout,
                        PlayerRun& run, const FramePlayed& played, const PlayerMachine::FrameEndObserver& watch) {
  run = PlayerRun{};
  std::vector<CartRecord> records;  // as many as the image holds, whatever its descriptor claims
  const Result<void> walked =
      for_each_cart_record(image, descriptor, [&](const CartRecord& r) { records.push_back(r); });
  if (!walked.ok()) return walked;
  if (records.empty()) return Failure{"the image holds no frame"};

  const auto im = std::make_unique<ImageMachine>(image, descriptor, layout);
  PlayerMachine& m = im->machine();
  const Machine& target = descriptor.machine;
  if (Result<void> started = run_to(*im, descriptor.next_record, start_limit, "the start-up"); !started.ok()) {
    return started;
  }
  run.start_cycles = m.cycles();
  const int stack_top = m.sp();
  m.mark_stack();
  m.on_frame_end(watch);
  for (std::size_t n = 0; n < records.size(); ++n) {
    const CartRecord& r = records[n];
    if (Result<void> come = come_to(*im, r, descriptor.next_record, frame_name(n)); !come.ok()) return come;
    const Result<FrameLayout> frame_layout = read_frame_layout(r.frame);
    if (!frame_layout.ok()) return Failure{frame_name(n) + ": " + frame_layout.message()};
    m.vdp().clear_writes();
    PlayedFrame frame;
    frame.header_cycles = frame_layout->header_cycles;
    const int entry = r.address + record_length_bytes + frame_header_bytes;
    const RecordPlace place{entry, descriptor.next_record,
                            [&](const PlayerMachine&) { return im->shows(r, entry); }};
    if (const Result<void> one = play_record(m, target, place, frame); !one.ok()) {
      return Failure{frame_name(n) + ": " + one.message()};
    }
    if (Result<void> seen = played(r.frame, frame); !seen.ok()) return seen;
  }
  finish_run(m, stack_top, run, watch);
  return end_as_told(*im, descriptor, records.front());
}
