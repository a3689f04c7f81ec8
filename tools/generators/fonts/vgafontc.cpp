// vel3-vgafontc: turns the IBM VGA 8x16 console font (PSF1, as Debian's
// console-data ships it) into the C++ source of the adapter's built-in
// character set, with the glyphs where that file departs from the ROM put back
// as the ROM has them.

#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "tools/generators/fonts/font_cpp.h"
#include "tools/generators/fonts/psf1_font.h"

namespace {

using vel3::tools::Glyph;

// The console font was redrawn in a few places for the Linux console: a
// slashed zero, a longer hyphen, an at sign and an upper integral one line
// off. Scene art is placed dot for dot against the VGA ROM, so these four
// take back the ROM's rows (scan line 0 first).
const std::array<Glyph, 4> kRomGlyphs{{
    {0x2D,
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00}},
    {0x30,
     {0x00, 0x00, 0x3C, 0x66, 0xC3, 0xC3, 0xDB, 0xDB, 0xC3, 0xC3, 0x66, 0x3C, 0x00, 0x00, 0x00,
      0x00}},
    {0x40,
     {0x00, 0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xDE, 0xDE, 0xDE, 0xDC, 0xC0, 0x7C, 0x00, 0x00, 0x00,
      0x00}},
    {0xF4,
     {0x00, 0x00, 0x0E, 0x1B, 0x1B, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
      0x18}},
}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: vel3-vgafontc FONT.psf.gz OUTPUT.cpp NAMESPACE NAME\n"
                 "Writes NAMESPACE::NAME, the 256 glyphs of the VGA's 8x16 ROM font.\n";
    return 2;
  }
  const std::string source = argv[1];
  std::vector<Glyph> glyphs;
  try {
    glyphs = vel3::tools::ReadPsf1Font(source);
  } catch (const vel3::tools::FontSourceError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  for (const Glyph& rom : kRomGlyphs) {
    glyphs[rom.code] = rom;
  }
  const std::string cpp = vel3::tools::FontCppSource(
      glyphs, "vel3-vgafontc from " + source + " (ROM glyphs 2Dh, 30h, 40h, F4h)", argv[3],
      argv[4]);
  return vel3::tools::WriteFontCppOrReport(cpp, argv[2]) ? 0 : 1;
}
