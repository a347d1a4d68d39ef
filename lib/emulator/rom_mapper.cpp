/*
 * Maps CPU addresses to bytes of a cartridge image through a small table of switched banks. Writes
 * to the register range change the table, and bank_at looks a window up in it for read. The image
 * is only viewed, so its bytes must outlive the object.
 */
#include "emulator/rom_mapper.h"

namespace {
constexpr int registers_start = 0x6000;
constexpr int registers_end = 0x8000;
}  // namespace

// The bank count rounds up, so a partial last bank can be selected: 5000h bytes make 3 banks of
// 2000h.
MapperRom::MapperRom(std::span<const Byte> image, RomMapper mapper)
    : image_(image),
      mapper_(mapper),
      bank_size_(mapper == RomMapper::ascii8 ? 0x2000 : 0x4000),
      banks_in_image_(static_cast<int>((image.size() + bank_size_ - 1) / bank_size_)) {}

std::optional<int> MapperRom::bank_at(int addr) const {
  if (addr < view_start || addr >= view_start + view_size) return std::nullopt;
  return windows_[(addr - view_start) / bank_size_];
}

Byte MapperRom::read(int addr) const {
  const std::optional<int> bank = bank_at(addr);
  if (!bank) return 0xFF;
  const std::size_t at = static_cast<std::size_t>(*bank) * bank_size_ + (addr - view_start) % bank_size_;
  // Addresses past the image's end in a partial last bank read as FFh.
  return at < image_.size() ? image_[at] : Byte{0xFF};
}

// ASCII8 takes its window from bits 11-12 of the address; ASCII16 from bit 12, and ignores the writes with bit 11
// set (6800h-6FFFh, 7800h-7FFFh).
void MapperRom::write(int addr, Byte value) {
  // An empty image has no banks, and the remainder below would divide by zero.
  if (addr < registers_start || addr >= registers_end || banks_in_image_ == 0) return;
  const int bank = value % banks_in_image_;
  if (mapper_ == RomMapper::ascii8) {
    // 7000h >> 11 is 14, and 14 & 3 is window 2, at 8000h.
    windows_[(addr >> 11) & 3] = bank;
  } else if (!(addr & 0x800)) {
    windows_[(addr >> 12) & 1] = bank;
  }
}
