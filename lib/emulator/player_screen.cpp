/*
 * Turns VRAM and registers into a screen of one colour number per pixel, then cuts the converted
 * picture out of it. vdp_screen decodes the tables; vdp_screen_shown fills in its transparent
 * pixels, and picture_in_vram decodes with fixed registers and passes the result to picture_area.
 * The functions keep no state between calls.
 */
#include "emulator/player_screen.h"

#include <algorithm>

#include "emulator/vdp_ports.h"

namespace {
constexpr int picture_left = 8 * picture_first_column;

Byte backdrop(std::span<const Byte, 8> registers) { return registers[7] & 0x0F; }
bool display_on(std::span<const Byte, 8> registers) { return registers[1] & register1_display; }
}  // namespace

bool vdp_bitmap_mode(std::span<const Byte, 8> registers) {
  const bool m3 = registers[0] & bitmap_mode_register;
  const bool m1_or_m2 = registers[1] & 0x18;
  return m3 && !m1_or_m2;
}

std::vector<Byte> vdp_screen(std::span<const Byte> vram, std::span<const Byte, 8> registers) {
  std::vector<Byte> screen(screen_width * screen_height, backdrop(registers));
  if (!display_on(registers)) return screen;

  // In this mode the low bits of registers 3 and 4 mask the pattern number, so a bank can mirror another.
  const int names = (registers[2] & 0x0F) << 10;
  const int colours = (registers[3] & 0x80) << 6;
  // The low three bits always pass. FFh gives the mask 3FFh, so each bank has its own colours; 9Fh
  // gives FFh, so all banks share the first 256 patterns' colours.
  const int colour_mask = ((registers[3] & 0x7F) << 3) | 0x07;
  const int generator = (registers[4] & 0x04) << 11;
  const int generator_mask = ((registers[4] & 0x03) << 8) | 0xFF;

  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      // Name 5 in the third bank is pattern 2 * 256 + 5 = 517.
      const int pattern = (row / bank_rows) * 256 + vram[names + row * screen_columns + column];
      for (int line = 0; line < 8; ++line) {
        const Byte bits = vram[generator + (pattern & generator_mask) * 8 + line];
        const Byte colour = vram[colours + (pattern & colour_mask) * 8 + line];
        Byte* const out = &screen[(row * 8 + line) * screen_width + column * 8];
        // Bit 7 is the leftmost pixel. Bits 80h with colour F4h give one pixel of 15, then seven
        // of 4.
        for (int x = 0; x < 8; ++x) out[x] = bits & (0x80 >> x) ? colour >> 4 : colour & 0x0F;
      }
    }
  }
  return screen;
}

std::vector<Byte> vdp_screen_shown(std::span<const Byte> vram, std::span<const Byte, 8> registers) {
  std::vector<Byte> screen = vdp_screen(vram, registers);
  std::ranges::replace(screen, Byte{0}, backdrop(registers));
  return screen;
}

std::vector<Byte> picture_area(std::span<const Byte> screen) {
  std::vector<Byte> picture(picture_width * picture_height);
  for (int y = 0; y < picture_height; ++y) {
    const Byte* const from = &screen[(picture_first_line + y) * screen_width + picture_left];
    // Rows are flipped here: y = 0, the top line, goes to the last row of the result.
    std::copy(from, from + picture_width, &picture[(picture_height - 1 - y) * picture_width]);
  }
  return picture;
}

std::vector<Byte> picture_in_vram(std::span<const Byte> vram) {
  return picture_area(vdp_screen(vram, picture_registers));
}
