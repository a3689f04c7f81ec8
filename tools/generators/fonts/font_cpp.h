#pragma once

// The C++ source that the font compilers write: `name`, in `name_space`, a
// std::array of 16 bytes per glyph, bit 7 the leftmost pixel.

#include <string>
#include <vector>

#include "tools/generators/fonts/font_source.h"

namespace vel3::tools {

// `origin` names what the glyphs were generated from, in the file's first line.
std::string FontCppSource(const std::vector<Glyph>& glyphs, const std::string& origin,
                          const std::string& name_space, const std::string& name);

// Writes `source` to `path`, or says on standard error why it could not.
bool WriteFontCppOrReport(const std::string& source, const std::string& path);

}  // namespace vel3::tools
