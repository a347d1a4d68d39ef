#include <gtest/gtest.h>

#include <vector>

#include "emulator/msx_memory.h"
#include "emulator/rom_mapper.h"
#include "emulator/sg1000_memory.h"
#include "emulator/z80_machine.h"

namespace {
// An image whose every byte names its 8 KiB bank, so that a read shows which bank is switched in.
std::vector<Byte> banked_image(int banks_of_8k) {
  std::vector<Byte> image(static_cast<std::size_t>(banks_of_8k) * 0x2000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<Byte>(i / 0x2000);
  return image;
}

// The 8 KiB banks seen at 4000h, 6000h, 8000h and A000h.
std::vector<int> seen(const MapperRom& rom) {
  std::vector<int> banks;
  for (int addr = 0x4000; addr < 0xC000; addr += 0x2000) banks.push_back(rom.read(addr));
  return banks;
}

struct MapperCase {
  const char* name;
  RomMapper mapper;
  int banks_of_8k;
  std::vector<std::pair<int, Byte>> writes;
  std::vector<int> banks;  // the 8 KiB banks seen after the writes
};

TEST(MapperRom, SwitchesItsWindowsByWritesToTheirRegisters) {
  const MapperCase cases[] = {
      {"ascii8 from reset", RomMapper::ascii8, 8, {}, {0, 0, 0, 0}},
      {"ascii8 each window", RomMapper::ascii8, 8, {{0x6000, 1}, {0x6800, 2}, {0x7000, 3}, {0x7800, 4}}, {1, 2, 3, 4}},
      {"ascii8 anywhere in a register's range", RomMapper::ascii8, 8, {{0x67FF, 5}, {0x7FFF, 6}}, {5, 0, 0, 6}},
      {"ascii8 banks wrap at the image", RomMapper::ascii8, 8, {{0x6000, 9}, {0x6800, 0xFF}}, {1, 7, 0, 0}},
      {"ascii8 no register outside 6000h-7FFFh", RomMapper::ascii8, 8, {{0x5FFF, 3}, {0x8000, 3}}, {0, 0, 0, 0}},
      {"ascii16 from reset", RomMapper::ascii16, 8, {}, {0, 1, 0, 1}},
      {"ascii16 both windows", RomMapper::ascii16, 8, {{0x6000, 2}, {0x7000, 3}}, {4, 5, 6, 7}},
      {"ascii16 ignores 6800h and 7800h", RomMapper::ascii16, 8, {{0x6800, 2}, {0x7800, 3}}, {0, 1, 0, 1}},
      {"ascii16 banks wrap at the image", RomMapper::ascii16, 8, {{0x6000, 5}, {0x77FF, 0x82}}, {2, 3, 4, 5}},
  };
  for (const MapperCase& c : cases) {
    const std::vector<Byte> image = banked_image(c.banks_of_8k);
    MapperRom rom(image, c.mapper);
    for (const auto& [addr, value] : c.writes) rom.write(addr, value);
    EXPECT_EQ(seen(rom), c.banks) << c.name;
  }
}

TEST(MapperRom, AnswersOnlyInItsViewAndPastTheImageWithFF) {
  const std::vector<Byte> image = banked_image(3);  // not a whole number of 16 KiB banks
  MapperRom rom(image, RomMapper::ascii16);
  rom.write(0x7000, 1);
  EXPECT_EQ(rom.read(0x3FFF), 0xFF);
  EXPECT_EQ(rom.read(0xC000), 0xFF);
  EXPECT_EQ(rom.read(0x8000), 2);
  EXPECT_EQ(rom.read(0xA000), 0xFF) << "bank 1's second half lies past the image's end";
  EXPECT_EQ(rom.bank_at(0x9FFF), 1);
  EXPECT_EQ(rom.bank_at(0xC000), std::nullopt);
}

// A cartridge that answers every read with the low byte of its address plus one, so that a read shows whether
// the cartridge answered it.
struct MarkedCartridge : Memory {
  Byte read(int addr) const override { return static_cast<Byte>(addr + 1); }
  void write(int addr, Byte value) override { writes.push_back({addr, value}); }
  std::vector<std::pair<int, Byte>> writes;
};

struct LayoutCase {
  const char* name;
  MsxLayout layout;
  Byte port_a8;  // as the BIOS leaves it for INIT
};

const LayoutCase layouts[] = {
    {"RAM in slot 3, the cartridge in 1", {{0}, {1}, {3}}, 0xF4},
    {"RAM in slot 3-2, the cartridge in 2-1", {{0}, {2, 1}, {3, 2}}, 0xF8},
    {"RAM in slot 3-2, the cartridge in 3-1", {{0}, {3, 1}, {3, 2}}, 0xFC},
    {"RAM and the system in slot 0, expanded", {{0, 0}, {1}, {0, 3}}, 0x04},
};

TEST(MsxMemory, EntersTheCartridgeAsTheBiosCallsItsInit) {
  for (const LayoutCase& c : layouts) {
    MarkedCartridge cartridge;
    MsxMemory memory(c.layout, cartridge);
    memory.enter_cartridge();
    EXPECT_EQ(memory.read_port(MsxMemory::slot_select_port), c.port_a8) << c.name;
    EXPECT_EQ(memory.slot_at(0x0000), c.layout.system) << c.name;
    EXPECT_EQ(memory.slot_at(0x4000), c.layout.cartridge) << c.name;
    EXPECT_EQ(memory.slot_at(0x8000), c.layout.ram) << c.name;
    EXPECT_EQ(memory.slot_at(0xC000), c.layout.ram) << c.name;
    EXPECT_EQ(memory.read(0x4002), 0x03) << c.name << ": the cartridge answers in page 1";
    EXPECT_EQ(memory.read(0x0000), 0xFF) << c.name << ": the system ROM's stand-in";
    memory.write(0x8000, 0x5A);
    EXPECT_EQ(memory.read(0x8000), 0x5A) << c.name << ": RAM in page 2";
    // The work area says which slots are expanded and how each expanded one is set.
    for (int p = 0; p < 4; ++p) {
      const bool expanded = (c.layout.ram.primary == p && c.layout.ram.secondary) ||
                            (c.layout.cartridge.primary == p && c.layout.cartridge.secondary) ||
                            (c.layout.system.primary == p && c.layout.system.secondary);
      EXPECT_EQ(memory.read(MsxMemory::exptbl + p) & 0x80, expanded ? 0x80 : 0) << c.name << " slot " << p;
      if (expanded && c.layout.ram.primary == p) {
        EXPECT_EQ(memory.read(MsxMemory::slttbl + p), static_cast<Byte>(~memory.read(0xFFFF))) << c.name;
      }
    }
  }
}

// The start-up of a cartridge in an expanded slot selects page 2 as the BIOS's ENASLT does: the secondary
// register first, through page 3, then port A8h.
TEST(MsxMemory, SelectsSecondarySlotsThroughFFFFWhileTheSlotIsInPage3) {
  MarkedCartridge cartridge;
  MsxMemory memory({{0}, {2, 1}, {3, 2}}, cartridge);
  memory.enter_cartridge();
  memory.write(0x9000, 0x11);  // RAM in page 2 before the switch

  memory.write_port(MsxMemory::slot_select_port, 0xB8);  // slot 2 in pages 1 and 3: RAM's page 3 is gone
  EXPECT_EQ(memory.read(0xFFFF), static_cast<Byte>(~0x04)) << "slot 2's register: 1 in page 1";
  memory.write(0xFFFF, 0x14);  // secondary slot 1 in pages 1 and 2
  EXPECT_EQ(memory.read(0xFFFF), static_cast<Byte>(~0x14));
  memory.write_port(MsxMemory::slot_select_port, 0xE8);  // slot 2 in pages 1 and 2, slot 3 back in page 3
  EXPECT_EQ((MsxSlot{2, 1}), memory.slot_at(0x8000));
  EXPECT_EQ(memory.read(0x9000), 0x01);
  memory.write(0x9000, 0x22);
  ASSERT_EQ(cartridge.writes.size(), 1u);
  EXPECT_EQ(cartridge.writes[0], std::make_pair(0x9000, Byte{0x22}));
  EXPECT_EQ((MsxSlot{3, 2}), memory.slot_at(0xFFFF));
  EXPECT_EQ(memory.read(0xFFFF), static_cast<Byte>(~0xA0)) << "slot 3's register, as the BIOS set it";

  memory.write_port(MsxMemory::slot_select_port, 0xF8);
  EXPECT_EQ(memory.read(0x9000), 0x11) << "RAM kept its byte while switched out";
}

TEST(MsxMemory, RefusesLayoutsItCannotHold) {
  EXPECT_FALSE(msx_layout_fault({{0}, {1}, {3}}));
  EXPECT_TRUE(msx_layout_fault({{0}, {3, 1}, {3}})) << "slot 3 expanded and not";
  EXPECT_TRUE(msx_layout_fault({{0}, {3}, {3}})) << "two in one slot";
  EXPECT_TRUE(msx_layout_fault({{0}, {4}, {3}}));
  EXPECT_TRUE(msx_layout_fault({{0}, {1, 4}, {3}}));
}

TEST(Sg1000Memory, HoldsTheRomBelowC000AndMirrorsItsRamAbove) {
  const std::vector<Byte> rom = {0x10, 0x20, 0x30};
  Sg1000Memory memory(rom);
  EXPECT_EQ(memory.read(0x0001), 0x20);
  EXPECT_EQ(memory.read(0x0003), 0xFF) << "past the image";
  memory.write(0x0001, 0x99);
  EXPECT_EQ(memory.read(0x0001), 0x20) << "ROM";
  memory.write(0xC005, 0x42);
  for (int addr : {0xC005, 0xC405, 0xE005, 0xFC05}) EXPECT_EQ(memory.read(addr), 0x42) << std::hex << addr;
  memory.write(0xFFFF, 0x7E);
  EXPECT_EQ(memory.read(0xC3FF), 0x7E);
}

// Through a map the Z80 reads and writes the map's memory, and the map's ports are its own, not the VDP's.
TEST(Z80MachineMapped, ReadsWritesAndSwitchesThroughTheMap) {
  MarkedCartridge cartridge;
  MsxMemory memory({{0}, {1}, {3}}, cartridge);
  memory.write_port(MsxMemory::slot_select_port, 0xFF);  // RAM everywhere
  const Byte code[] = {0x3E, 0xF7, 0xD3, 0xA8, 0x3A, 0x05, 0x40, 0x32, 0x00, 0xC0, 0xDB, 0xA8};
  // LD A,F7h; OUT (A8h),A (the cartridge in page 1); LD A,(4005h); LD (C000h),A; IN A,(A8h)
  for (std::size_t i = 0; i < std::size(code); ++i) memory.write(static_cast<int>(i), code[i]);
  Vram vram{};
  Z80Machine z80(memory, vram, 0x98, 0x99);
  for (int k = 0; k < 3; ++k) z80.step_instruction();
  EXPECT_EQ(z80.reg(regAF) >> 8, 0x06) << "the cartridge answered in page 1";
  z80.step_instruction();
  EXPECT_EQ(memory.read(0xC000), 0x06);
  EXPECT_EQ(z80.peek(0xC000), 0x06);
  z80.step_instruction();
  EXPECT_EQ(z80.reg(regAF) >> 8, 0xF7);
  EXPECT_EQ(z80.vdp().stray_port_accesses(), 0);
  EXPECT_TRUE(z80.memory().empty());
}
}  // namespace
