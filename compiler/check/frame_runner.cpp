#include "compiler/check/frame_runner.h"

#include <z80ex/z80ex.h>

#include <algorithm>
#include <array>
#include <memory>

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

struct Runner {
  Runner(Vram& vram, const Machine& target) : ports(vram, target.data_port, target.control_port) {}
  std::array<Byte, 65536> memory{};
  VdpPorts ports;
  Z80EX_CONTEXT* cpu = nullptr;
  long step_start = 0;  // cycles before the step now running
};

Runner& machine_of(void* user_data) { return *static_cast<Runner*>(user_data); }

Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* m) { return machine_of(m).memory[addr]; }
void write_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* m) { machine_of(m).memory[addr] = value; }
Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD port, void* m) { return machine_of(m).ports.read(port & 0xFF); }
void write_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, Z80EX_BYTE value, void* m) {
  Runner& machine = machine_of(m);
  machine.ports.write(port & 0xFF, value, machine.step_start + z80ex_op_tstate(cpu));
}
Z80EX_BYTE read_interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

struct CpuDeleter {
  void operator()(Z80EX_CONTEXT* cpu) const { z80ex_destroy(cpu); }
};
}  // namespace

bool run_frame_code(std::span<const Byte> frame, const FrameLayout& layout, Vram& vram, const Machine& target,
                    FrameRun& run, std::string& error) {
  if (frame.size() > static_cast<std::size_t>(largest_runnable_frame)) {
    error = "frame of " + std::to_string(frame.size()) + " bytes does not fit in the Z80's memory";
    return false;
  }
  auto machine = std::make_unique<Runner>(vram, target);
  std::copy(frame.begin(), frame.end(), machine->memory.begin() + load_address);
  std::unique_ptr<Z80EX_CONTEXT, CpuDeleter> cpu(z80ex_create(read_memory, machine.get(), write_memory, machine.get(),
                                                              read_port, machine.get(), write_port, machine.get(),
                                                              read_interrupt_vector, machine.get()));
  if (!cpu) {
    error = "can't create the Z80 emulator";
    return false;
  }
  machine->cpu = cpu.get();

  const int data_address = load_address + layout.code_length;
  constexpr int stack_top = 0x10000;
  const int sp = stack_top - 2;
  machine->memory[sp] = return_address & 0xFF;
  machine->memory[sp + 1] = return_address >> 8;
  z80ex_set_reg(cpu.get(), regSP, static_cast<Z80EX_WORD>(sp));
  z80ex_set_reg(cpu.get(), regPC, load_address + frame_header_bytes);
  z80ex_set_reg(cpu.get(), regBC, static_cast<Z80EX_WORD>(target.data_port));
  z80ex_set_reg(cpu.get(), regDE, 0x0204);
  z80ex_set_reg(cpu.get(), regHL, static_cast<Z80EX_WORD>(data_address));
  z80ex_set_reg(cpu.get(), regAF, 0);
  z80ex_set_reg(cpu.get(), regAF_, 0);

  run = FrameRun{};
  long cycles = 0;
  bool whole_instruction = true;
  const long steps = step_limit(layout);
  for (long step = 0; !run.returned; ++step) {
    if (step == steps) {
      run.unfinished = "the code did not return within the " + std::to_string(steps) +
                       " steps (256 per code byte) that a frame's loops allow";
      break;
    }
    machine->step_start = cycles;
    cycles += z80ex_step(cpu.get());
    if (machine->ports.data_writes().size() > max_data_writes) {
      run.unfinished = "the code wrote more bytes than the " + std::to_string(vram_size) + " of VRAM";
      break;
    }
    whole_instruction = z80ex_last_op_type(cpu.get()) == 0;
    run.returned = whole_instruction && z80ex_get_reg(cpu.get(), regPC) == return_address;
  }
  run.cycles = cycles;
  run.stack_balanced = run.returned && z80ex_get_reg(cpu.get(), regSP) == (stack_top & 0xFFFF);
  run.data_used = static_cast<long>(z80ex_get_reg(cpu.get(), regHL)) - data_address;
  run.writes = machine->ports.data_writes();
  run.register_writes = machine->ports.register_writes();
  run.stray_port_accesses = machine->ports.stray_port_accesses();
  return true;
}
