#pragma once

// A TrueType font made from an 8x16 character set, for web pages that show
// text in the adapter's letters: every lit dot a square of the outline, cells
// 9 dots wide (the ninth column repeating the eighth for the line-drawing
// codes C0h-DFh, as the adapter draws them) and 16 high, each code mapped
// from the Unicode character that stands for it in code page 437. At a font
// size of 16 CSS pixels a cell is 9 by 16 pixels.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vel3::tools {

inline constexpr std::string_view kWebFontFamily = "vel3 VGA";

// `glyphs`: 256 characters of 16 bytes, a byte a line from the top, bit 7 the
// leftmost dot. `copyright` goes into the font's name table.
std::string TrueTypeFont(std::span<const std::uint8_t, 256 * 16> glyphs,
                         std::string_view copyright);

}  // namespace vel3::tools
