#pragma once

// The sixteen colours of the text mode as the adapter's default palette shows
// them, and the nearest of them to any other colour by a perceptual distance.

#include <array>
#include <cstdint>

#include "machine/text_colours.h"

namespace vel3::tools {

using machine::Rgb;

// In attribute order: blue is bit 0, green bit 1, red bit 2, bright bit 3.
inline constexpr const std::array<Rgb, 16>& kTextColours = machine::kDefaultTextColours;

// The text colour (0-15) that looks most like `colour`: the smallest CIEDE2000
// difference between the two in CIELAB, sRGB assumed. Ties go to the lower
// number, so an exact text colour always maps to itself.
std::uint8_t NearestTextColour(Rgb colour);

}  // namespace vel3::tools
