// Writes the chip's facts that the player shares with the compiler as pasmo equates, so that the player's VRAM map
// is the one the frames are compiled for:   chip_equates FILE
#include <cstdio>
#include <memory>

#include "chip/vdp_chip.h"

namespace {
struct Equate {
  const char* name;
  int value;
};

// The first column is the symbol the assembly source sees. picture_rows is the one value computed
// here: the integer division turns picture_height into rows of 8 and drops any remainder.
constexpr Equate equates[] = {
    {"screen_columns", screen_columns},
    {"vram_size", vram_size},
    {"bank_bytes", bank_bytes},
    {"name_table", name_table},
    {"generator_table", generator_table},
    {"colour_table", colour_table},
    {"bitmap_mode_register", bitmap_mode_register},
    {"register1_16k", register1_16k},
    {"register1_display", register1_display},
    {"register1_interrupt", register1_interrupt},
    {"name_table_register", name_table_register},
    {"colour_table_register", colour_table_register},
    {"generator_table_register", generator_table_register},
    {"picture_columns", picture_columns},
    {"picture_rows", picture_height / 8},
    {"picture_first_column", picture_first_column},
    {"picture_first_row", picture_first_row},
    {"top_half_generator", top_half_vram.generator},
    {"solid_pattern_base", solid_pattern_base},
    {"blank_pattern", blank_pattern},
    {"largest_header_cycles", largest_header_cycles},
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chip_equates FILE\n");
    return 2;
  }
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(argv[1], "w"));
  // A failed open leaves out null, and the && then keeps fprintf from being called on it.
  bool written = out && std::fprintf(out.get(), "; Written by the build from lib/chip/vdp_chip.h.\n") > 0;
  // Once a write fails, written stays false and the remaining lines are skipped. The 0 before the
  // four hex digits keeps a value such as C000h from starting with a letter: it is written 0C000h.
  for (const Equate& e : equates) written = written && std::fprintf(out.get(), "%-24s equ 0%04Xh\n", e.name, e.value) > 0;
  // Buffered text may reach the disk only at fclose, so its result counts as well. release() gives
  // up ownership first, so the file isn't closed twice.
  if (!written || std::fclose(out.release()) != 0) {
    std::fprintf(stderr, "chip_equates: can't write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
