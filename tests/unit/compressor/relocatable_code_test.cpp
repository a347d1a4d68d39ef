// Frames' code runs wherever the player or a cartridge image puts it: walked instruction by instruction from its
// first byte to its last, it holds no absolute jump, call or restart (JP, CALL, RST, JP (HL)), no return but the
// final RET (RET NZ, never taken, excepted), and every JR and DJNZ lands on an instruction of the same code.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "compressor/compress_fit.h"
#include "emulator/frame_file.h"
#include "support/proof_pictures.h"
#include "support/z80_vram.h"

namespace {
using namespace proof;

// The length in bytes of the Z80 instruction at code[0] (as many bytes as it needs, whatever follows).
int instruction_length(std::span<const Byte> code) {
  const auto at = [&](std::size_t i) { return i < code.size() ? code[i] : Byte{0}; };
  const Byte op = at(0);
  if (op == 0xCB) return 2;
  if (op == 0xED) {
    const Byte next = at(1);
    return next >= 0x40 && next < 0x80 && (next & 7) == 3 ? 4 : 2;  // LD (nn),rr and LD rr,(nn)
  }
  if (op == 0xDD || op == 0xFD) {
    const Byte next = at(1);
    if (next == 0xDD || next == 0xFD || next == 0xED) return 1;  // a prefix that the next one overrides
    if (next == 0xCB) return 4;
    // (HL) becomes (IX+d): one more byte, except in JP (HL) and where H and L are named as registers.
    const bool indexed = next == 0x34 || next == 0x35 || next == 0x36 ||
                         (next >= 0x40 && next < 0xC0 && next != 0x76 &&
                          ((next & 7) == 6 || (next >= 0x70 && next < 0x78)));
    return 1 + instruction_length(code.subspan(1)) + (indexed ? 1 : 0);
  }
  const int x = op >> 6, z = op & 7, q = (op >> 3) & 1;
  if (x == 1 || x == 2) return 1;
  if (x == 0) {
    if (z == 0) return op >= 0x10 ? 2 : 1;  // DJNZ, JR and JR cc; NOP, EX AF,AF'
    if (z == 1) return q ? 1 : 3;
    if (z == 2) return op >= 0x20 ? 3 : 1;
    if (z == 6) return 2;
    return 1;
  }
  switch (z) {
    case 2: case 4: return 3;                                // JP cc,nn and CALL cc,nn
    case 3: return op == 0xC3 ? 3 : op == 0xD3 || op == 0xDB ? 2 : 1;
    case 5: return op == 0xCD ? 3 : 1;
    case 6: return 2;
    default: return 1;
  }
}

// Why the code part of frame is not position-independent; empty when it is.
std::string relocation_fault(std::span<const Byte> frame) {
  const Result<FrameLayout> layout = read_frame_layout(frame);
  if (!layout.ok()) return layout.message();
  const int end = layout->code_length;
  std::set<int> starts;
  std::vector<std::pair<int, int>> branches;  // from, to
  int at = frame_header_bytes;
  while (at < end) {
    starts.insert(at);
    const std::span<const Byte> rest = frame.subspan(static_cast<std::size_t>(at));
    const Byte op = rest[0];
    const Byte next = rest.size() > 1 ? rest[1] : Byte{0};
    const int length = instruction_length(rest);
    const std::string where = " at code offset " + std::to_string(at - frame_header_bytes);
    const bool indexed = op == 0xDD || op == 0xFD;
    if (op == 0xC3 || op == 0xCD || (op & 0xC7) == 0xC2 || (op & 0xC7) == 0xC4)
      return "an absolute jump or call" + where;
    if ((op & 0xC7) == 0xC7) return "a restart" + where;
    if (op == 0xE9 || (indexed && next == 0xE9)) return "a jump through a register" + where;
    if (op == 0xED && (next & 0xC7) == 0x45) return "RETI or RETN" + where;
    if (op == 0xC9 && at + 1 != end) return "a RET before the end" + where;
    if (op == 0x10 || op == 0x18 || (op & 0xE7) == 0x20)
      branches.emplace_back(at, at + 2 + static_cast<signed char>(next));
    at += length;
  }
  if (at != end) return "the last instruction runs past the code's end";
  if (frame[static_cast<std::size_t>(end - 1)] != 0xC9) return "the code does not end with RET";
  for (const auto& [from, to] : branches)
    if (!starts.contains(to))
      return "the relative jump at code offset " + std::to_string(from - frame_header_bytes) +
             " lands outside the code's instructions";
  return "";
}

// The walker itself sees what it must: hand-made code, each with the fault it shows.
TEST(RelocatableCode, TheWalkerFindsEachKindOfFault) {
  struct Case {
    std::vector<Byte> code;  // after the header, RET included
    const char* fault;       // the start of relocation_fault's line; "" for none
  };
  const Case cases[] = {
      {{0x06, 0x03, 0xED, 0x79, 0x00, 0x05, 0x20, 0xFA, 0xC0, 0xC9}, ""},  // LD B; OUT (C),A; NOP; DEC B; JR NZ
      {{0xDD, 0x36, 0x01, 0x02, 0xDD, 0xCB, 0x01, 0x46, 0xED, 0x43, 0x00, 0x40, 0xC9}, ""},
      {{0x10, 0xFE, 0xED, 0xA3, 0xC9}, ""},
      {{0xC3, 0x00, 0x01, 0xC9}, "an absolute jump or call"},
      {{0xCA, 0x00, 0x01, 0xC9}, "an absolute jump or call"},
      {{0xCD, 0x00, 0x01, 0xC9}, "an absolute jump or call"},
      {{0xF4, 0x00, 0x01, 0xC9}, "an absolute jump or call"},
      {{0xFF, 0xC9}, "a restart"},
      {{0xDD, 0xE9, 0xC9}, "a jump through a register"},
      {{0xED, 0x4D, 0xC9}, "RETI or RETN"},
      {{0xC9, 0x00, 0xC9}, "a RET before the end"},
      {{0x18, 0x01, 0x00, 0xC9}, ""},  // over the NOP to the RET
      {{0x18, 0xFF, 0xC9}, "the relative jump"},  // into its own offset byte
      {{0x18, 0x05, 0xC9}, "the relative jump"},
      {{0x3E, 0x01, 0x21, 0xC9}, "the last instruction"},
      {{0x00, 0x00}, "the code does not end"},
  };
  for (const Case& c : cases) {
    const int length = frame_header_bytes + static_cast<int>(c.code.size());
    std::vector<Byte> frame = {static_cast<Byte>(length), static_cast<Byte>(length >> 8), 100, 0};
    frame.insert(frame.end(), c.code.begin(), c.code.end());
    const std::string fault = relocation_fault(frame);
    EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault) << "fault: " << fault;
    EXPECT_EQ(fault.empty(), !*c.fault) << c.fault;
  }
}

void expect_relocatable(const VdpCompressor& vc, const std::string& what) {
  EXPECT_EQ(relocation_fault(vc.compressed_frame()), "") << what;
}

// Rides of scenes that move, cut to another scene or to noise and restart from cleared VRAM, in the default mode
// and with --fit, on every machine at varied entry latencies, and tables that are no picture at all.
TEST(RelocatableCode, EveryFrameOfVariedRidesOnEveryMachine) {
  std::mt19937 rng(20270104);
  for (const Machine& machine : machines()) {
    for (const bool fit : {false, true}) {
      const Machine target = with_latency(machine, machine.player_soonest_entry() + static_cast<int>(rng() % 400));
      VdpTableSet copies;
      Picture picture = scene_picture(rng);
      for (int frame = 0; frame < 30; ++frame) {
        const std::string what = "machine at " + std::to_string(target.cpu_hz) + " Hz, " +
                                 (fit ? "--fit" : "default") + ", frame " + std::to_string(frame);
        if (frame % 10 == 9) picture = frame == 19 ? noise_picture(rng) : scene_picture(rng);  // a cut
        if (frame == 25) copies = VdpTableSet{};  // the player starts again from cleared VRAM
        const int y0 = static_cast<int>(rng() % 112), x0 = static_cast<int>(rng() % 176);
        const Byte colour = static_cast<Byte>(rng() % 16);
        for (int y = y0; y < y0 + 16; ++y)
          for (int x = x0; x < x0 + 16; ++x) picture[static_cast<std::size_t>(y * 192 + x)] = colour;
        const VdpTableSet tables = frame == 29 ? random_tables(rng) : healed_tables(picture);
        if (fit) {
          std::optional<VdpCompressor> vc;
          compress_frame_fit(vc, target, tables.tables(), copies.copies(), nullptr);
          expect_relocatable(*vc, what);
        } else {
          auto vc = std::make_unique<VdpCompressor>();
          vc->set_machine(target);
          compress_frame(*vc, tables.tables(), copies.copies(), nullptr);
          expect_relocatable(*vc, what);
        }
      }
    }
  }
}
}  // namespace
