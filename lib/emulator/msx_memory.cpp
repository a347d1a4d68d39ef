/*
 * Models the slot switching of an MSX: each access works out from two levels of slot registers
 * which slot its page shows, then goes to RAM, to the cartridge or nowhere. slot_at decides this
 * for read and write alike. write_port sets the primary register, a write to FFFFh the secondary
 * register of the slot in page 3. The registers start at 0, so enter_cartridge has to run before a
 * cartridge is started.
 */
#include "emulator/msx_memory.h"

#include "base/result.h"

namespace {
constexpr int secondary_register = 0xFFFF;
constexpr int ram_size = 0x10000;
constexpr int page_of(int addr) { return addr >> 14; }
}  // namespace

std::optional<const char*> msx_layout_fault(const MsxLayout& layout) {
  const MsxSlot slots[] = {layout.system, layout.cartridge, layout.ram};
  for (const MsxSlot& s : slots) {
    if (s.primary < 0 || s.primary > 3 || (s.secondary && (*s.secondary < 0 || *s.secondary > 3))) {
      return "a slot out of 0-3";
    }
    for (const MsxSlot& t : slots) {
      // Compared by address, so that a slot does not clash with itself.
      if (&s != &t && s == t) return "two things in one slot";
      if (s.primary == t.primary && s.secondary.has_value() != t.secondary.has_value()) {
        return "a primary slot both expanded and not";
      }
    }
  }
  return std::nullopt;
}

MsxMemory::MsxMemory(const MsxLayout& layout, Memory& cartridge)
    : layout_(layout), cartridge_(cartridge), ram_(ram_size) {
  // Checked first, as a primary slot out of 0-3 would index past expanded_.
  expects(!msx_layout_fault(layout));
  for (const MsxSlot& s : {layout.system, layout.cartridge, layout.ram}) expanded_[s.primary] = s.secondary.has_value();
}

MsxSlot MsxMemory::slot_at(int addr) const {
  const int page = page_of(addr);
  const int primary = (primary_ >> (2 * page)) & 3;
  if (!expanded(primary)) return {primary};
  return {primary, (secondary_[primary] >> (2 * page)) & 3};
}

Byte MsxMemory::read(int addr) const {
  const MsxSlot slot = slot_at(addr);
  // Tested before RAM, which may be in this very slot and has a byte of its own at FFFFh.
  if (addr == secondary_register && slot.secondary) return static_cast<Byte>(~secondary_[slot.primary]);
  if (slot == layout_.ram) return ram_[addr];
  if (slot == layout_.cartridge) return cartridge_.read(addr);
  return 0xFF;
}

void MsxMemory::write(int addr, Byte value) {
  const MsxSlot slot = slot_at(addr);
  if (addr == secondary_register && slot.secondary) {
    secondary_[slot.primary] = value;
  } else if (slot == layout_.ram) {
    ram_[addr] = value;
  } else if (slot == layout_.cartridge) {
    cartridge_.write(addr, value);
  }
}

bool MsxMemory::write_port(int port, Byte value) {
  if (port != slot_select_port) return false;
  primary_ = value;
  return true;
}

std::optional<Byte> MsxMemory::read_port(int port) const {
  if (port != slot_select_port) return std::nullopt;
  return primary_;
}

void MsxMemory::select(int page, MsxSlot slot) {
  const int shift = 2 * page;
  // Only this page's two bits change. In the default layout the four calls from enter_cartridge
  // leave F4h: slots 3, 3, 1 and 0 from page 3 down.
  primary_ = static_cast<Byte>((primary_ & ~(3 << shift)) | slot.primary << shift);
  if (slot.secondary) {
    Byte& secondary = secondary_[slot.primary];
    secondary = static_cast<Byte>((secondary & ~(3 << shift)) | *slot.secondary << shift);
  }
}

void MsxMemory::enter_cartridge() {
  // Pages are selected from the top, so that RAM's secondary register is set before another page uses its slot.
  select(3, layout_.ram);
  select(2, layout_.ram);
  select(1, layout_.cartridge);
  select(0, layout_.system);
  for (int p = 0; p < 4; ++p) {
    // Written straight into ram_, whatever the pages show. On a new machine with RAM in slot 3-2,
    // slot 3 gets 80h here and A0h in the next table.
    ram_[exptbl + p] = expanded(p) ? 0x80 : 0x00;
    ram_[slttbl + p] = expanded(p) ? secondary_[p] : 0x00;
  }
  // The BIOS's own slot in EXPTBL's low bits, as a slot ID: primary, then secondary at bits 2-3.
  ram_[exptbl] = static_cast<Byte>(ram_[exptbl] | layout_.system.primary | layout_.system.secondary.value_or(0) << 2);
}
