#pragma once

// The character a terminal shows for each code: the one whose look matches
// the glyph the adapter holds for that code now, not the code's usual
// meaning, so that a program that loads a font of its own reads in the
// terminal as it reads on the screen. In the adapter's own font every code is
// its CP437 character.
//
// Each glyph is compared with the adapter's built-in glyphs, by the dots that
// differ (a glyph moved by one dot counts as the same glyph, plus one dot a
// step):
//   - a glyph that is a built-in glyph exactly shows that glyph's character,
//     the code's own before any other;
//   - a letter reads as the case it looks like, glyph by glyph, among the
//     font's own letters: no taller than its small letters (a small
//     capital), it is small; rising above the font's capitals where only
//     small letters rise (b, d, f, h, i, k, l, t), small; of the capitals'
//     height, a capital when both cases share its shape (c, o, s, v, w, x,
//     z), and otherwise the case whose built-in glyph has its shape, whatever
//     the size, its own case when neither is nearer;
//   - any other glyph shows the character of the built-in glyph it looks
//     like when that one is clearly nearer than the code's own (a third of
//     the dots different or fewer), and its own character otherwise: a font
//     drawn in another hand keeps the meaning of its codes.

#include <array>
#include <cstdint>

#include "machine/text_cells.h"

namespace vel3::frontends {

inline constexpr int kGlyphLines = machine::kShownGlyphLines;
using Glyph = std::array<std::uint8_t, kGlyphLines>;
using Font = std::array<Glyph, 256>;

// The adapter's built-in glyphs, the font the rules above compare with.
const Font& BuiltInFont();

// The code whose character shows each code of `font`, by the rules above.
std::array<std::uint8_t, 256> BuiltInCodesLike(const Font& font);

// The character shown for a built-in code: its CP437 character, and a blank
// for 00h, whose glyph is blank.
char32_t CharacterOfBuiltInCode(std::uint8_t code);

// The characters of the adapter's character maps, worked out again for a map
// only when its glyphs have changed since they were last worked out.
class GlyphCharacters {
 public:
  using Characters = std::array<char32_t, 256>;

  // The characters for the codes of character map `map` (0-7) as `cells`
  // show it.
  const Characters& of_map(const machine::TextCellView& cells, int map);

 private:
  struct Map {
    bool worked_out = false;
    Font glyphs{};
    Characters characters{};
  };
  std::array<Map, machine::kCharacterMapCount> maps_{};
};

}  // namespace vel3::frontends
