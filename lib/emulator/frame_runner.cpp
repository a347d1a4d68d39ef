#include "emulator/frame_runner.h"

#include <algorithm>

#include "emulator/z80_machine.h"

namespace {
constexpr int load_address = 0x0100;
constexpr int return_address = 0x0000;  // the caller: nothing of the frame lives there
// A frame's code runs straight through but for counted loops, whose 8-bit counter allows 256 passes: none of its
// bytes is fetched more than 256 times, and every step fetches at least one. So a frame still running after 256
// steps per code byte never returns. The compiler's cap of 40000 code bytes, at 23 cycles for the Z80's slowest
// instruction, keeps any frame's run within 10.2 million steps and 236 million cycles, and a short frame's within
// a few thousand.
constexpr long max_loop_passes = 256;
long step_limit(const FrameLayout& layout) { return max_loop_passes * (layout.code_length - frame_header_bytes); }

// The compiler writes each VRAM byte at most once a frame: more writes than VRAM has bytes show a frame gone wrong,
// and keep the records of a hostile one small.
constexpr std::size_t max_data_writes = vram_size;
// Each of those writes needs at most two address bytes.
constexpr std::size_t max_address_writes = 2 * max_data_writes;
}  // namespace

Result<void> run_frame_code(std::span<const Byte> frame, const FrameLayout& layout, Vram& vram, const Machine& target,
                            FrameRun& run) {
  expects(layout.code_length > frame_header_bytes && layout.code_length + layout.data_length == std::ssize(frame));
  if (frame.size() > static_cast<std::size_t>(largest_runnable_frame)) {
    return Failure{"frame of " + std::to_string(frame.size()) + " bytes does not fit in the Z80's memory"};
  }
  Z80Machine z80(vram, target.data_port, target.control_port, target.m1_wait);
  const std::span<Byte> memory = z80.memory();
  std::copy(frame.begin(), frame.end(), memory.begin() + load_address);

  const int data_address = load_address + layout.code_length;
  constexpr int stack_top = Z80Machine::memory_size;  // the stack grows down from the top of memory
  const int sp = stack_top - 2;
  memory[sp] = return_address & 0xFF;
  memory[sp + 1] = return_address >> 8;
  z80.set_reg(regSP, sp);
  z80.set_reg(regPC, load_address + frame_header_bytes);
  z80.set_reg(regBC, target.data_port);
  z80.set_reg(regDE, 0x0204);
  z80.set_reg(regHL, data_address);
  z80.set_reg(regAF, 0);
  z80.set_reg(regAF_, 0);

  run = FrameRun{};
  const long steps = step_limit(layout);
  for (long step = 0; !run.returned; ++step) {
    if (step == steps) {
      run.unfinished = "the code did not return within the " + std::to_string(steps) +
                       " steps (256 per code byte) that a frame's loops allow";
      break;
    }
    z80.step();
    if (z80.vdp().data_writes().size() > max_data_writes) {
      run.unfinished = "the code wrote more bytes than the " + std::to_string(vram_size) + " of VRAM";
      break;
    }
    if (z80.vdp().address_writes().size() > max_address_writes) {
      run.unfinished = "the code wrote more than " + std::to_string(max_address_writes) +
                       " bytes to the control port, two for each byte of VRAM";
      break;
    }
    run.returned = z80.whole_instruction() && z80.reg(regPC) == return_address;
  }
  run.cycles = z80.cycles();
  run.stack_balanced = run.returned && z80.reg(regSP) == (stack_top & 0xFFFF);
  run.data_used = static_cast<long>(z80.reg(regHL)) - data_address;
  run.writes = z80.vdp().data_writes();
  run.address_writes = z80.vdp().address_writes();
  run.register_writes = z80.vdp().register_writes();
  run.stray_port_accesses = z80.vdp().stray_port_accesses();
  return {};
}
