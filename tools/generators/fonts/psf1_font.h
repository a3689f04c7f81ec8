#pragma once

// Console fonts in PC Screen Font version 1 (the Linux console's .psf format),
// read straight from their gzip-compressed files: a 4-byte header (magic
// 36h 04h, a mode byte, the bytes per glyph), then 256 or 512 glyphs of one
// byte per row, bit 7 the leftmost pixel, then an optional Unicode table that
// is not needed here.

#include <filesystem>
#include <vector>

#include "tools/generators/fonts/font_source.h"

namespace vel3::tools {

// The first 256 glyphs of the 8x16 PSF1 font at `path` (gzip-compressed or
// plain). Throws FontSourceError naming the file and its fault: not PSF1, not
// 16 rows a glyph, cut short.
std::vector<Glyph> ReadPsf1Font(const std::filesystem::path& path);

}  // namespace vel3::tools
