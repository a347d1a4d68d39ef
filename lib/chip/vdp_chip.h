#pragma once
// The video chip as the frames and the player use it: the pattern bitmap mode's screen and VRAM map, the picture's
// place on that screen, and the timing facts that hold on every machine built on the chip (the machine's own
// clock, rate and lines are in chip/machine.h). The player's assembly takes its equates from
// here too: the build writes them out with player/chip_equates.cpp.

// The screen: 32 x 24 characters of 8 x 8 pixels. The chip draws these 192 lines of every frame; the rest of the
// frame's lines are border and blanking.
inline constexpr int screen_columns = 32;
inline constexpr int screen_rows = 24;
inline constexpr int screen_width = 8 * screen_columns;
inline constexpr int screen_height = 8 * screen_rows;

// 16 KB of VRAM; the chip's address counter wraps at its end.
inline constexpr int vram_size = 16384;

// In the bitmap mode each third of the screen, 8 character rows, has its own bank of 256 patterns of 8 bytes in
// both the generator and the colour table.
inline constexpr int bank_rows = 8;
inline constexpr int bank_bytes = 256 * 8;
inline constexpr int pattern_table_bytes = 3 * bank_bytes;

// The VRAM map the player sets up: the names from 1800h, one byte per character; the generator's three banks from
// 0000h and the colour table's from 2000h, each colour bank as far above its generator bank.
inline constexpr int name_table = 0x1800;
inline constexpr int name_table_bytes = screen_columns * screen_rows;
inline constexpr int generator_table = 0x0000;
inline constexpr int colour_table = 0x2000;

// Register 0's M3 bit selects the pattern bitmap mode. Register 1 says 16 KB of VRAM, and turns the display and the
// frame interrupt on or off.
inline constexpr int bitmap_mode_register = 0x02;
inline constexpr int register1_16k = 0x80;
inline constexpr int register1_display = 0x40;
inline constexpr int register1_interrupt = 0x20;

// Registers 2 to 4 that put the tables there: register 2 holds the names' address in steps of 400h; in the bitmap
// mode registers 3 and 4 also mask the pattern number, and all ones there give each third its own bank.
inline constexpr int name_table_register = name_table / 0x400;
inline constexpr int colour_table_register = 0xFF;     // colours at 2000h, all three banks
inline constexpr int generator_table_register = 0x03;  // generator at 0000h, all three banks

// The picture: 192 x 128 pixels, 24 x 16 characters in columns 4 to 27 of rows 8 to 23, the lower two thirds of
// the screen. Its top half (rows 8 to 15) uses bank 1, its bottom half (rows 16 to 23) bank 2.
inline constexpr int picture_width = 192;
inline constexpr int picture_height = 128;
inline constexpr int picture_columns = picture_width / 8;
inline constexpr int picture_first_column = 4;
inline constexpr int picture_first_row = 8;
inline constexpr int picture_first_line = 8 * picture_first_row;

// Each half is one bank's third of the screen: 192 x 64 pixels, 192 names, 1536 generator and colour bytes.
inline constexpr int half_height = picture_height / 2;
inline constexpr int half_names = picture_columns * half_height / 8;
inline constexpr int half_pattern_bytes = 8 * half_names;
inline constexpr int half_row_pattern_bytes = 8 * picture_columns;  // one character row of a half

// Both halves' tables as a frame holds them, top half first.
inline constexpr int picture_names = 2 * half_names;
inline constexpr int picture_pattern_bytes = 2 * half_pattern_bytes;

// Where a half's tables start in VRAM: its first name (row 8 or 16, column 4) and pattern 0 of its banks.
struct HalfVram {
  int names, generator, colours;
};
constexpr HalfVram half_vram(int half) {
  const int row = picture_first_row + half * bank_rows;
  const int bank = row / bank_rows;
  return {name_table + screen_columns * row + picture_first_column, generator_table + bank * bank_bytes,
          colour_table + bank * bank_bytes};
}
inline constexpr HalfVram top_half_vram = half_vram(0);
inline constexpr HalfVram bottom_half_vram = half_vram(1);
static_assert(top_half_vram.names == 0x1904 && top_half_vram.generator == 0x0800 && top_half_vram.colours == 0x2800);
static_assert(bottom_half_vram.names == 0x1A04 && bottom_half_vram.generator == 0x1000 &&
              bottom_half_vram.colours == 0x3000);

// The picture's character row whose patterns start at addr, in the generator or the colour table: 0 for the top
// half's banks, 8 for the bottom half's, and the rows between for the addresses of their first patterns.
constexpr int first_picture_row(int pattern_addr) {
  const int in_table = (pattern_addr - generator_table) % (colour_table - generator_table);
  return in_table / bank_bytes * bank_rows + in_table % bank_bytes / half_row_pattern_bytes - picture_first_row;
}
static_assert(first_picture_row(top_half_vram.colours) == 0 && first_picture_row(bottom_half_vram.colours) == bank_rows);
static_assert(first_picture_row(top_half_vram.generator + 3 * half_row_pattern_bytes) == 3);

// The picture's character row of the name at addr (columns 4 to 27 of rows 8 to 23).
constexpr int picture_row_of_name(int name_addr) { return (name_addr - name_table) / screen_columns - picture_first_row; }

// Pattern 240 + q shows colour q in every pixel: the player fills patterns 240 to 255 of banks 1 and 2 at start,
// so a cell of one colour needs no pattern bytes of its own. Patterns 192 to 239 are never written and stay
// transparent: the player shows pattern 192 beside the picture.
inline constexpr int solid_pattern_base = 240;
inline constexpr int blank_pattern = half_names;
static_assert(solid_pattern_base + 16 == 256 && blank_pattern < solid_pattern_base);

// The chip draws a line in 342 of its pixel clocks, each two periods of its 10,738,635 Hz crystal (given, the
// chip's data sheet): 228 cycles of a 3.58 MHz Z80, which runs from the same crystal divided by 3. In cycles of a
// Z80 at cpu_hz, rounded down, so that moments worked out from it come no later than the chip's.
inline constexpr long long chip_crystal_hz = 10'738'635;
inline constexpr long long line_crystal_periods = 2 * 342;
constexpr int chip_line_cycles(int cpu_hz) { return static_cast<int>(cpu_hz * line_crystal_periods / chip_crystal_hz); }
static_assert(chip_line_cycles(3'579'545) == 228 && chip_line_cycles(4'000'000) == 254);

// While the chip draws it needs 8 microseconds between two VRAM writes, or it loses the second.
inline constexpr long long write_gap_ns = 8000;

// A frame's header states its cycles in 16 bits: longer code says 65535.
inline constexpr int largest_header_cycles = 65535;
