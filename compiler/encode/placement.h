#pragma once

// Where a source frame goes in the 192 x 128 picture, keeping its shape: scaled to w x h, its top-left corner at
// (x, y) of the picture. The chip's pixels are square on a 4:3 screen (256 x 192), so the picture is 3:2.
// Padded (the default), the whole frame shows and black bars fill the rest; cropped, the frame fills the picture
// and its middle shows (x or y negative).
struct Placement {
  int w = 0, h = 0;
  int x = 0, y = 0;
  bool operator==(const Placement&) const = default;
};

// width x height pixels, each pixel_aspect times as wide as high (the stream's sample aspect ratio; 1 when unknown).
Placement place(int width, int height, double pixel_aspect, bool crop);
