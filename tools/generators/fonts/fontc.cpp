// vel3-fontc: turns a font drawn as text (see tools/generators/fonts/font_source.h
// for the format) into a C++ source file: one std::array of 16 bytes per
// glyph, bit 7 the leftmost pixel.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/generators/fonts/font_cpp.h"
#include "tools/generators/fonts/font_source.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: vel3-fontc SOURCE OUTPUT.cpp NAMESPACE NAME\n"
                 "Writes NAMESPACE::NAME, a std::array of 16 bytes per glyph of SOURCE.\n";
    return 2;
  }
  const std::string source = argv[1];
  const std::optional<std::vector<vel3::tools::Glyph>> glyphs =
      vel3::tools::ReadFontSourceOrReport(source);
  if (!glyphs)
    return 1;
  const std::string cpp =
      vel3::tools::FontCppSource(*glyphs, "vel3-fontc from " + source, argv[3], argv[4]);
  return vel3::tools::WriteFontCppOrReport(cpp, argv[2]) ? 0 : 1;
}
