#include "tools/generators/fonts/font_cpp.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace vel3::tools {

std::string FontCppSource(const std::vector<Glyph>& glyphs, const std::string& origin,
                          const std::string& name_space, const std::string& name) {
  std::ostringstream out;
  out << "// Generated from " << origin << "; do not edit.\n"
      << "#include <array>\n#include <cstdint>\n\nnamespace " << name_space << " {\n"
      << "extern const std::array<std::uint8_t, " << glyphs.size() * kGlyphRows << "> " << name
      << ";\nconst std::array<std::uint8_t, " << glyphs.size() * kGlyphRows << "> " << name
      << " = {\n";
  for (const Glyph& glyph : glyphs) {
    out << "    ";
    for (std::uint8_t byte : glyph.rows) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X, ", byte);
      out << hex;
    }
    out << "// " << glyph.code << "\n";
  }
  out << "};\n}  // namespace " << name_space << "\n";
  return out.str();
}

bool WriteFontCppOrReport(const std::string& source, const std::string& path) {
  std::ofstream file(path);
  file << source;
  if (!file) {
    std::cerr << path << ": cannot write\n";
    return false;
  }
  return true;
}

}  // namespace vel3::tools
