/*
 * Opens the five viewers and, on request, builds copies of what they show. Both viewers of a pair
 * share one small bitmap and differ in zoom, so pixels are enlarged here only for displayed.
 */
#include "ride/ride_windows.h"

#include "chip/palette.h"

RideWindows::RideWindows(const ViewerFactory& make_viewer, Bitmap& main, Bitmap& bw, Bitmap& colour)
    : viewer_main_(make_viewer(main, 256, "VM Main", 1)),
      viewer_bw_(make_viewer(bw, 2, "VM B/W", 1)),
      viewer_bw_by4_(make_viewer(bw, 2, "VM B/W x4", 4)),
      viewer_col_(make_viewer(colour, 16, "VM Colour", 1)),
      viewer_col_by4_(make_viewer(colour, 16, "VM Colour x4", 4)) {}

std::array<Bitmap, 5> RideWindows::displayed(const Bitmap& main, const Bitmap& bw, const Bitmap& colour) {
  auto by4 = [](const Bitmap& b, void (*palette)(Bitmap&)) {
    Bitmap big(4 * b.width(), 4 * b.height(), b.bpp());
    // The scaler is handed pixel rows alone, so the enlarged bitmap needs its palette set
    // separately.
    palette(big);
    zef_simple_scale(b.row(0), b.width(), b.height(), big.row(0), big.width(), big.height(), b.bpp());
    return big;
  };
  return {main, bw, by4(bw, palette1), colour, by4(colour, palette4)};
}
