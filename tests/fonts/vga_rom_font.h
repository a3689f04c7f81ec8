#pragma once

// The VGA's ROM font as the tests expect it, taken independently of the
// build's compiler: the packaged console font, decoded, with the ROM's rows of
// the four glyphs that font draws otherwise.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tools/generators/fonts/psf1_font.h"

namespace vel3::testing {

struct RomGlyph {
  int code;
  std::array<std::uint8_t, 16> rows;
};

inline constexpr std::array kRomGlyphs{
    RomGlyph{0x2D, {0, 0, 0, 0, 0, 0, 0, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0}},
    RomGlyph{0x30, {0, 0, 0x3C, 0x66, 0xC3, 0xC3, 0xDB, 0xDB, 0xC3, 0xC3, 0x66, 0x3C, 0, 0, 0, 0}},
    RomGlyph{0x40, {0, 0, 0, 0x7C, 0xC6, 0xC6, 0xDE, 0xDE, 0xDE, 0xDC, 0xC0, 0x7C, 0, 0, 0, 0}},
    RomGlyph{
        0xF4,
        {0, 0, 0x0E, 0x1B, 0x1B, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},
};

// The 256 glyphs of the ROM, 16 rows each.
inline std::vector<tools::Glyph> VgaRomFont() {
  std::vector<tools::Glyph> glyphs = tools::ReadPsf1Font(VEL3_VGA_FONT);
  for (const RomGlyph& rom : kRomGlyphs) {
    std::copy(rom.rows.begin(), rom.rows.end(), glyphs[rom.code].rows.begin());
  }
  return glyphs;
}

}  // namespace vel3::testing
