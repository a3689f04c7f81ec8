/*
 * Works out which character stands for each code of a font held in video memory, by comparing its
 * glyphs with the adapter's built-in font. of_map reads a map's 256 glyphs from plane 2 and, when
 * they have changed, has BuiltInCodesLike find a built-in code for each. Exact matches are settled
 * first. The remaining letters are then judged as a group, capitals and small letters apart, and
 * may only swap case, while other codes go one by one to a much nearer glyph or keep their own.
 */
#include "frontends/terminal/glyph_characters.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include "machine/adapter_font.h"
#include "machine/cp437.h"
#include "machine/vga.h"

namespace vel3::frontends {
namespace {

// Character map n starts in plane 2 at (n mod 4) x 16 KB + (n div 4) x 8 KB;
// each glyph takes 32 bytes, of which mode 3 shows 16.
constexpr int kMapStep = 8 * 1024;
constexpr int kGlyphBytes = 32;
constexpr int kLetters = 26;

int MapBase(int map) {
  // Map 5 is 1 x 16 KB + 1 x 8 KB, so it starts at 24576.
  return (map & 3) * 2 * kMapStep + (map >> 2) * kMapStep;
}

Glyph BuiltInGlyph(int code) {
  Glyph glyph{};
  std::memcpy(glyph.data(), machine::kAdapterFont.data() + code * kGlyphLines, kGlyphLines);
  return glyph;
}

const Font& BuiltInFont() {
  static const Font font = [] {
    Font built_in{};
    for (int code = 0; code < 256; ++code)
      built_in[code] = BuiltInGlyph(code);
    return built_in;
  }();
  return font;
}

// `glyph` moved right (dx 1) or left (-1) and down (dy 1) or up (-1) by a
// dot; none when a lit dot would leave the cell.
std::optional<Glyph> Moved(const Glyph& glyph, int dx, int dy) {
  Glyph moved{};
  for (int line = 0; line < kGlyphLines; ++line) {
    const std::uint8_t dots = glyph[line];
    if (dots == 0)
      continue;
    const int to = line + dy;
    if (to < 0 || to >= kGlyphLines || (dx > 0 && (dots & 0x01) != 0) ||
        (dx < 0 && (dots & 0x80) != 0)) {
      return std::nullopt;
    }
    // Bit 7 is the leftmost dot, so a move to the right shifts down: 0x18 becomes 0x0C.
    moved[to] = static_cast<std::uint8_t>(dx > 0 ? dots >> 1 : dx < 0 ? dots << 1 : dots);
  }
  return moved;
}

int DotsDifferent(const Glyph& a, const Glyph& b) {
  int count = 0;
  for (int line = 0; line < kGlyphLines; ++line)
    count += std::popcount(static_cast<unsigned>(a[line] ^ b[line]));
  return count;
}

// The glyph and its eight moves by a dot, with the dots each move costs.
struct Placings {
  std::array<Glyph, 9> glyphs{};
  std::array<int, 9> costs{};
  int count = 0;

  // The unmoved glyph always fits, so there is at least one placing and difference_from never
  // returns its starting maximum.
  explicit Placings(const Glyph& glyph) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (const std::optional<Glyph> moved = Moved(glyph, dx, dy)) {
          glyphs[count] = *moved;
          // A diagonal move costs 2, so a glyph that matches only after one has difference 2 and
          // loses to a match in place.
          costs[count] = (dx != 0) + (dy != 0);
          ++count;
        }
      }
    }
  }

  int difference_from(const Glyph& other) const {
    int least = std::numeric_limits<int>::max();
    for (int i = 0; i < count; ++i)
      least = std::min(least, DotsDifferent(glyphs[i], other) + costs[i]);
    return least;
  }
};

// The first and last lit lines of a glyph.
std::pair<int, int> LinesTakenUp(const Glyph& glyph) {
  // A blank glyph keeps these starting values and gives {kGlyphLines, -1}.
  int first = kGlyphLines;
  int last = -1;
  for (int line = 0; line < kGlyphLines; ++line) {
    if (glyph[line] != 0) {
      first = std::min(first, line);
      last = line;
    }
  }
  return {first, last};
}

// How far `glyph` is from built-in code `code`: first by the lines taken up,
// then by the dots.
std::pair<int, int> LetterDifference(const Glyph& glyph, int code) {
  const auto [first, last] = LinesTakenUp(glyph);
  const auto [built_in_first, built_in_last] = LinesTakenUp(BuiltInFont()[code]);
  // Pairs compare by their first part, so the dots decide only between equal line differences: {1,
  // 40} is nearer than {2, 5}.
  return {std::abs(first - built_in_first) + std::abs(last - built_in_last),
          Placings(glyph).difference_from(BuiltInFont()[code])};
}

std::optional<std::uint8_t> ExactBuiltInCode(const Glyph& glyph, int code) {
  const Font& built_in = BuiltInFont();
  // The code's own glyph is tried first, so that a glyph the built-in font holds more than once
  // does not move to the lowest code that has it.
  if (glyph == built_in[code])
    return static_cast<std::uint8_t>(code);
  for (int candidate = 0; candidate < 256; ++candidate) {
    if (glyph == built_in[candidate])
      return static_cast<std::uint8_t>(candidate);
  }
  return std::nullopt;
}

std::uint8_t NearestBuiltInCode(const Glyph& glyph, int code) {
  const Font& built_in = BuiltInFont();
  const Placings placings(glyph);
  const int own = placings.difference_from(built_in[code]);
  int nearest = code;
  int nearest_difference = own;
  for (int candidate = 0; candidate < 256; ++candidate) {
    const int difference = placings.difference_from(built_in[candidate]);
    if (difference < nearest_difference) {
      nearest = candidate;
      nearest_difference = difference;
    }
  }
  // Another code has to be at least three times as near to win: with a difference of 30 from its
  // own code, a glyph moves at 10 but stays at 11.
  return static_cast<std::uint8_t>(nearest_difference * 3 <= own ? nearest : code);
}

// For the letters of one case (first 'A' or 'a') that are no built-in glyph
// exactly: whether most of them look more like the other case.
bool LettersLookLikeTheOtherCase(const Font& font, int first, int other_first,
                                 const std::array<bool, 256>& exact) {
  int considered = 0;
  int other = 0;
  for (int letter = 0; letter < kLetters; ++letter) {
    const int code = first + letter;
    if (exact[code])
      continue;
    ++considered;
    if (LetterDifference(font[code], other_first + letter) < LetterDifference(font[code], code)) {
      ++other;
    }
  }
  // Half is not enough: of 26 letters 14 must look like the other case, and with none considered
  // the answer is false.
  return other * 2 > considered;
}

bool IsLetter(int code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

}  // namespace

std::array<std::uint8_t, 256> BuiltInCodesLike(const Font& font) {
  std::array<std::uint8_t, 256> codes{};
  std::array<bool, 256> exact{};
  for (int code = 0; code < 256; ++code) {
    const std::optional<std::uint8_t> match = ExactBuiltInCode(font[code], code);
    exact[code] = match.has_value();
    codes[code] = match.value_or(static_cast<std::uint8_t>(code));
  }
  const bool capitals_small = LettersLookLikeTheOtherCase(font, 'A', 'a', exact);
  const bool small_capital = LettersLookLikeTheOtherCase(font, 'a', 'A', exact);
  for (int code = 0; code < 256; ++code) {
    if (exact[code])
      continue;
    // Letters are kept out of the nearest search, where one could come out as another; without a
    // case swap they keep their own code.
    if (!IsLetter(code)) {
      codes[code] = NearestBuiltInCode(font[code], code);
    } else if (code <= 'Z' && capitals_small) {
      codes[code] = static_cast<std::uint8_t>(code - 'A' + 'a');
    } else if (code >= 'a' && small_capital) {
      codes[code] = static_cast<std::uint8_t>(code - 'a' + 'A');
    }
  }
  return codes;
}

char32_t CharacterOfBuiltInCode(std::uint8_t code) {
  return code == 0x00 ? U' ' : machine::Cp437ToUnicode(code);
}

const GlyphCharacters::Characters& GlyphCharacters::of_map(const machine::Vga& vga, int map) {
  Map& held = maps_[static_cast<std::size_t>(map & (kMapCount - 1))];
  const int base = MapBase(map);
  Font glyphs{};
  for (int code = 0; code < 256; ++code) {
    for (int line = 0; line < kGlyphLines; ++line) {
      glyphs[code][line] =
          vga.plane_byte(2, static_cast<std::uint16_t>(base + code * kGlyphBytes + line));
    }
  }
  // The glyphs are read and compared on every call, since plane 2 may have been rewritten in
  // between; only the costly matching is saved. The reference returned is to the cache, so its
  // contents change when a later call finds new glyphs in this map.
  if (held.worked_out && glyphs == held.glyphs)
    return held.characters;
  const std::array<std::uint8_t, 256> codes = BuiltInCodesLike(glyphs);
  for (int code = 0; code < 256; ++code)
    held.characters[code] = CharacterOfBuiltInCode(codes[code]);
  held.glyphs = glyphs;
  held.worked_out = true;
  return held.characters;
}

}  // namespace vel3::frontends
