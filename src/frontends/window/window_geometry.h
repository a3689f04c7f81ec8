#pragma once

// Where the adapter's 720x400 picture goes in a window. A monitor of the
// period showed it 4:3, each pixel 1.35 times as tall as wide (720x540 when
// one pixel wide); with square pixels it is 720x400. The picture is scaled by
// a whole number when one fits, so that every pixel is the same size, and
// otherwise as large as fits; it is centred, with black around it.

namespace vel3::frontends {

struct PixelSize {
  int width = 0;
  int height = 0;

  bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PixelRect&) const = default;
};

// The picture's shape at scale 1: 720x540, or 720x400 with square pixels.
PixelSize PictureShape(bool square_pixels);

// The picture at `scale` times its shape.
PixelSize ScaledPicture(int scale, bool square_pixels);

// The largest whole scale at which the picture fits into `bounds`; at least 1.
int LargestScaleThatFits(PixelSize bounds, bool square_pixels);

// The picture's place in an output of `output` pixels.
PixelRect PicturePlacement(PixelSize output, bool square_pixels);

}  // namespace vel3::frontends
