#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "emulator/memory_map.h"

// A slot of an MSX: a primary slot 0-3 and, when that slot is expanded, a secondary slot 0-3 in it.
struct MsxSlot {
  constexpr MsxSlot(int primary_slot, std::optional<int> secondary_slot = std::nullopt)
      : primary(primary_slot), secondary(secondary_slot) {}

  int primary;
  std::optional<int> secondary;  // nothing: the primary slot is not expanded

  bool operator==(const MsxSlot&) const = default;
};

// Where an MSX holds what: the system ROM in pages 0-1, the cartridge and 64 KiB of RAM. A primary slot is
// expanded when any of the three names a secondary slot in it; all three then name one there.
struct MsxLayout {
  MsxSlot system{0};
  MsxSlot cartridge{1};
  MsxSlot ram{3};
};

// An MSX's memory: each 16 KiB page shows the slot port A8h selects for it (two bits a page, page 0 lowest), and
// in an expanded slot the secondary slot its register selects, written at FFFFh while the slot is in page 3 and
// read back there inverted. The system ROM is a stand-in: a cartridge may read the BIOS's work area in RAM but
// must not call the BIOS, whose bytes here are all FFh, as are those of empty slots.
class MsxMemory : public MemoryMap {
 public:
  static constexpr int slot_select_port = 0xA8;
  static constexpr int page_size = 0x4000;
  static constexpr int exptbl = 0xFCC1;  // per primary slot: 80h when it is expanded (slot 0's: the BIOS's slot)
  static constexpr int slttbl = 0xFCC5;  // per primary slot: its secondary slot register

  // layout must be consistent (MsxLayout); cartridge stays owned by the caller.
  MsxMemory(const MsxLayout& layout, Memory& cartridge);

  Byte read(int addr) const override;
  void write(int addr, Byte value) override;
  bool write_port(int port, Byte value) override;
  std::optional<Byte> read_port(int port) const override;

  // The slots as the BIOS leaves them when it calls a cartridge's INIT: the system ROM in page 0, the cartridge
  // in page 1, RAM in pages 2 and 3, and the work area saying which slots are expanded and how they are set.
  void enter_cartridge();

  // The slot page addr is in shows.
  MsxSlot slot_at(int addr) const;
  const MsxLayout& layout() const { return layout_; }
  std::span<Byte> ram() { return ram_; }

 private:
  bool expanded(int primary) const { return expanded_[primary]; }
  void select(int page, MsxSlot slot);
  MsxLayout layout_;
  Memory& cartridge_;
  std::vector<Byte> ram_;
  std::array<bool, 4> expanded_{};
  std::array<Byte, 4> secondary_{};  // the secondary slot register of each expanded primary slot
  Byte primary_ = 0;                 // port A8h
};

// Whether the layout names slots 0-3 and, in each primary slot, either secondary slots only or none, without two
// of them in one slot; its fault in a few words when it does not.
std::optional<const char*> msx_layout_fault(const MsxLayout& layout);
