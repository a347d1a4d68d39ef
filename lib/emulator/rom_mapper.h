#pragma once
#include <array>
#include <optional>
#include <span>

#include "emulator/memory_map.h"

// The two mappers of MSX cartridges the images use: ASCII8 switches 8 KiB banks into four windows from 4000h
// by writes to 6000h, 6800h, 7000h and 7800h; ASCII16 16 KiB banks into two, by writes to 6000h and 7000h.
enum class RomMapper { ascii8, ascii16 };

// A cartridge's ROM behind its mapper, in an MSX slot: 4000h-BFFFh shows the banks switched in, nothing else
// answers (FFh). Bank numbers wrap at the image's size; from reset every window shows bank 0, as on real
// cartridges.
class MapperRom : public Memory {
 public:
  static constexpr int view_start = 0x4000;
  static constexpr int view_size = 0x8000;

  MapperRom(std::span<const Byte> image, RomMapper mapper);

  Byte read(int addr) const override;
  void write(int addr, Byte value) override;

  int bank_size() const { return bank_size_; }
  // The bank switched in where addr is, nothing outside the view.
  std::optional<int> bank_at(int addr) const;

 private:
  std::span<const Byte> image_;
  RomMapper mapper_;
  int bank_size_;
  int banks_in_image_;
  std::array<int, 4> windows_{};
};
