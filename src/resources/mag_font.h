#pragma once

#include <array>
#include <cstdint>

namespace vel3::resources {

// The magazine's 8x16 character set, code page 437, character 0 first: 16
// bytes a glyph, line 0 first, bit 7 the leftmost dot. Loaded as the adapter's
// font at start-up; drawn in resources/font/mag_font.txt.
extern const std::array<std::uint8_t, 256 * 16> MagFont;

// The logo, one glyph in the same format (16 bytes, line 0 first, bit 7 the
// leftmost dot), written over character 99, the small c, after MagFont is
// loaded; drawn in resources/font/logo_glyph.txt.
extern const std::array<std::uint8_t, 16> LogoGlyph;

}  // namespace vel3::resources
