// Which character the terminal shows for a glyph: fonts made from the
// adapter's own glyphs, changed the ways programs change them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontends/terminal/glyph_characters.h"

namespace vel3::frontends {
namespace {

Glyph BuiltIn(int code) {
  return BuiltInFont()[code];
}

// The top line is lost and the bottom one becomes blank, so the glyph keeps its height.
Glyph MovedUp(Glyph glyph) {
  for (int line = 0; line + 1 < kGlyphLines; ++line)
    glyph[line] = glyph[line + 1];
  glyph[kGlyphLines - 1] = 0;
  return glyph;
}

// The rightmost dot of each line falls off. The shift works on int, hence the cast back to a byte.
Glyph MovedRight(Glyph glyph) {
  for (std::uint8_t& dots : glyph)
    dots = static_cast<std::uint8_t>(dots >> 1);
  return glyph;
}

// Each code must map to itself, so if two built-in codes share a glyph, the tie has to go to the
// code's own.
TEST(GlyphCharacters, TheAdaptersOwnFontShowsEveryCodeAsItself) {
  const std::array<std::uint8_t, 256> codes = BuiltInCodesLike(BuiltInFont());
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(codes[code], code) << code;
}

TEST(GlyphCharacters, AGlyphShowsAsTheBuiltInGlyphItLooksLike) {
  struct Case {
    const char* change;
    std::function<void(Font&)> make;
    // Codes of the font, and the codes whose characters they show.
    std::vector<std::pair<int, int>> shown;
  };
  // XOR with 0x81 flips the outermost dots of one line, which must not stop '#' from being
  // recognised. A glyph that resembles nothing falls back to its own code, as '%' does, while a
  // blank one maps to code 0x00 and not to the letter it replaced.
  const Case cases[] = {
      {"another code's glyph", [](Font& f) { f[0x01] = BuiltIn('#'); }, {{0x01, '#'}}},
      {"a letter holding another letter's glyph",
       [](Font& f) { f['A'] = BuiltIn('x'); },
       {{'A', 'x'}, {'B', 'B'}}},
      {"another code's glyph one dot to the right",
       [](Font& f) { f[0x02] = MovedRight(BuiltIn('#')); },
       {{0x02, '#'}}},
      {"its own glyph with two dots changed", [](Font& f) { f['#'][5] ^= 0x81; }, {{'#', '#'}}},
      {"a glyph like nothing built in",
       [](Font& f) { f['%'] = Glyph{0xAA, 0x55, 0xAA, 0x55, 0xFF, 0x00, 0x18, 0x81}; },
       {{'%', '%'}}},
      {"a blank glyph", [](Font& f) { f['Q'] = Glyph{}; }, {{'Q', 0x00}}},
      {"small capitals: every capital its small letter, higher by a dot, one a block",
       [](Font& f) {
         for (int letter = 0; letter < 26; ++letter)
           f['A' + letter] = MovedUp(BuiltIn('a' + letter));
         // Has to follow the loop, which also writes 'Q'. The block must be recognised by itself
         // although the capitals around it show as small letters.
         f['Q'] = BuiltIn(0xDB);
       },
       {{'A', 'a'}, {'H', 'h'}, {'Z', 'z'}, {'Q', 0xDB}, {'a', 'a'}, {'z', 'z'}}},
      {"small capitals in half the letters and one drawn small, the others built in",
       [](Font& f) {
         // Only 'A' to 'M' are changed, so 'N' to 'Z' must still show as capitals: small capitals
         // in one half must not carry over to the other.
         for (int letter = 0; letter < 13; ++letter)
           f['A' + letter] = MovedUp(BuiltIn('a' + letter));
       },
       {{'A', 'a'}, {'M', 'm'}, {'N', 'N'}, {'Z', 'Z'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Every case starts from a fresh copy, so one case's changes cannot reach the next.
    Font font = BuiltInFont();
    c.make(font);
    const std::array<std::uint8_t, 256> codes = BuiltInCodesLike(font);
    for (const auto& [code, shown] : c.shown)
      EXPECT_EQ(codes[code], shown) << "code " << code;
  }
}

// Blank glyphs are mapped to code 0x00, so that code has to come out as a space for them to show
// as blank.
TEST(GlyphCharacters, CodeZeroShowsAsABlank) {
  EXPECT_EQ(CharacterOfBuiltInCode(0x00), U' ');
  EXPECT_EQ(CharacterOfBuiltInCode(0xDB), U'\u2588');
  EXPECT_EQ(CharacterOfBuiltInCode('a'), U'a');
}

}  // namespace
}  // namespace vel3::frontends
