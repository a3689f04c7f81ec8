#pragma once

// The program's icon: the magazine's logo glyph, lit dots in white, over a
// red bar like the title picture's, on a black square with rounded corners,
// each dot drawn as a square block. As a picture of any size, and as an SVG.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/generators/fonts/font_source.h"

namespace vel3::tools {

// The sizes of the PNG icons, in pixels a side.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The icon as `size` x `size` pixels of red, green, blue and alpha, row by
// row. The dots are whole pixels wide at every size, so it stays sharp.
std::vector<std::uint8_t> DrawIcon(const Glyph& logo, int size);

// The same drawing as an SVG document.
std::string IconSvg(const Glyph& logo);

}  // namespace vel3::tools
