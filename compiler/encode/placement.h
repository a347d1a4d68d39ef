#pragma once

// Where a source frame goes in the 192 x 128 picture, keeping its shape: the part of the frame that shows (all of
// it, or its middle when cropped) scaled into a rectangle of the picture. The chip's pixels are square on a 4:3
// screen (256 x 192), so the picture is 3:2. Padded (the default), the whole frame shows and black bars fill the
// rest; cropped, the frame's middle fills the picture. Either rectangle lies within its frame or picture, so
// the scaling never needs more than a picture, whatever shape the frame claims.
struct PixelRect {
  int x = 0, y = 0;
  int w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};
struct Placement {
  PixelRect source;   // in the frame's pixels
  PixelRect picture;  // in the picture's
  bool operator==(const Placement&) const = default;
};

// width x height pixels, each pixel_aspect times as wide as high (the stream's sample aspect ratio; 1 when unknown).
Placement place(int width, int height, double pixel_aspect, bool crop);
