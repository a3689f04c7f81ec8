#pragma once

// Sizes and places of pictures on a screen or in a recording, in pixels.

namespace vel3::picture {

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

// The largest rectangle of `shape`'s proportions (4:3 for 720x540) that fits
// into `output`, centred in it; each side at least 1 pixel. A side that the
// proportions make fractional is rounded to the nearest pixel.
PixelRect LargestFit(PixelSize output, PixelSize shape);

}  // namespace vel3::picture
