#pragma once

// Pictures of stripes one pixel wide, black and white by turns, and the
// measure of how they came out after scaling: how wide each stripe is, and
// how many pixels are mixtures of two stripes.

#include <cstdint>
#include <vector>

#include "picture/picture_fit.h"

namespace vel3::picture::testing {

enum class Stripes { kLines, kColumns };

// An RGBA picture of `size`: lines (or columns) white, black, white, ...
std::vector<std::uint8_t> StripedPicture(PixelSize size, Stripes stripes);

struct StripeWidths {
  // Pixels each stripe was given, first to last (a pixel goes to the stripe
  // whose colour it is nearer).
  std::vector<int> widths;
  // Pixels that are neither black nor white.
  int mixed_pixels = 0;
};

// Measures the stripes of a scaled striped picture within `area` of an RGBA
// picture whose rows are `pitch` bytes apart, across the middle of the area.
StripeWidths MeasureStripes(const std::uint8_t* rgba, int pitch, PixelRect area, Stripes stripes);

}  // namespace vel3::picture::testing
