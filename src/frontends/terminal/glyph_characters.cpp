#include "frontends/terminal/glyph_characters.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "machine/adapter_font.h"
#include "machine/cp437.h"

namespace vel3::frontends {
namespace {

Glyph BuiltInGlyph(int code) {
  Glyph glyph{};
  std::memcpy(glyph.data(), machine::kAdapterFont.data() + code * kGlyphLines, kGlyphLines);
  return glyph;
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

// The first lit line of a glyph; kGlyphLines for a blank one.
int TopLine(const Glyph& glyph) {
  for (int line = 0; line < kGlyphLines; ++line) {
    if (glyph[line] != 0)
      return line;
  }
  return kGlyphLines;
}

// The lowercase letters whose glyphs rise above the others, and those whose
// capitals are the same shape, only larger.
constexpr std::string_view kAscenderLetters = "bdfhiklt";
constexpr std::string_view kLettersAlikeInBothCases = "cosvwxz";

bool AmongLetters(std::string_view letters, int code) {
  const int small = code <= 'Z' ? code - 'A' + 'a' : code;
  return letters.find(static_cast<char>(small)) != std::string_view::npos;
}

// The top line most of `letters`' glyphs in `font` start at.
int CommonTopLine(const Font& font, std::string_view letters) {
  std::array<int, kGlyphLines + 1> counts{};
  for (const char letter : letters)
    ++counts[static_cast<std::size_t>(TopLine(font[static_cast<unsigned char>(letter)]))];
  return static_cast<int>(std::ranges::max_element(counts) - counts.begin());
}

// How tall a letter of a font stands among its own letters: no taller than
// its small letters without ascenders (a small capital is one of them), as
// tall as its capitals, or taller than those, as the ascenders of some fonts
// rise above their capitals.
enum class LetterHeight { kSmall, kCapital, kAscender };

class LetterHeights {
 public:
  explicit LetterHeights(const Font& font)
      : small_top_(CommonTopLine(font, "acemnorsuvwxz")),
        ascender_top_(CommonTopLine(font, "bdhkl")) {
    // The capitals that stand above the small letters (small capitals left out).
    std::array<int, kGlyphLines + 1> counts{};
    for (int code = 'A'; code <= 'Z'; ++code) {
      if (const int top = TopLine(font[code]); top < small_top_ - 1)
        ++counts[static_cast<std::size_t>(top)];
    }
    capital_top_ = static_cast<int>(std::ranges::max_element(counts) - counts.begin());
  }

  LetterHeight of(const Glyph& glyph) const {
    const int top = TopLine(glyph);
    // A dot higher than the small letters is still one of them.
    if (top >= small_top_ - 1)
      return LetterHeight::kSmall;
    if (ascender_top_ < capital_top_ && top <= ascender_top_)
      return LetterHeight::kAscender;
    return LetterHeight::kCapital;
  }

 private:
  int small_top_;
  int ascender_top_;
  int capital_top_ = 0;
};

// A glyph's lit dots within their bounding box, stretched over a grid of
// one size, so that glyphs compare by shape whatever their size.
constexpr int kShapeColumns = 8;
constexpr int kShapeLines = 12;
using Shape = std::array<std::array<bool, kShapeColumns>, kShapeLines>;

Shape ShapeOf(const Glyph& glyph) {
  int top = kGlyphLines, bottom = -1, left = 8, right = -1;
  for (int line = 0; line < kGlyphLines; ++line) {
    for (int column = 0; column < 8; ++column) {
      if ((glyph[line] >> (7 - column) & 1) != 0) {
        top = std::min(top, line);
        bottom = line;
        left = std::min(left, column);
        right = std::max(right, column);
      }
    }
  }
  Shape shape{};
  if (bottom < 0)
    return shape;
  for (int line = 0; line < kShapeLines; ++line) {
    for (int column = 0; column < kShapeColumns; ++column) {
      const int from_line = top + line * (bottom - top + 1) / kShapeLines;
      const int from_column = left + column * (right - left + 1) / kShapeColumns;
      shape[line][column] = (glyph[from_line] >> (7 - from_column) & 1) != 0;
    }
  }
  return shape;
}

int ShapeDifference(const Glyph& a, const Glyph& b) {
  const Shape shape_a = ShapeOf(a);
  const Shape shape_b = ShapeOf(b);
  int count = 0;
  for (int line = 0; line < kShapeLines; ++line) {
    for (int column = 0; column < kShapeColumns; ++column)
      count += shape_a[line][column] != shape_b[line][column] ? 1 : 0;
  }
  return count;
}

// The case letter `code`'s glyph reads as: a letter no taller than the
// font's small letters is small, and so is one that rises above its capitals
// where only small letters do; a letter of the capitals' height is a capital
// when both cases have its shape, and otherwise the case of the built-in
// glyph whose shape it has (its own case when neither is nearer).
int CaseLike(const LetterHeights& heights, const Glyph& glyph, int code) {
  const int small = code <= 'Z' ? code - 'A' + 'a' : code;
  const int capital = small - 'a' + 'A';
  switch (heights.of(glyph)) {
    case LetterHeight::kSmall:
      return small;
    case LetterHeight::kAscender:
      if (AmongLetters(kAscenderLetters, code))
        return small;
      break;
    case LetterHeight::kCapital:
      break;
  }
  if (AmongLetters(kLettersAlikeInBothCases, code))
    return capital;
  const int other = code == small ? capital : small;
  return ShapeDifference(glyph, BuiltInFont()[other]) < ShapeDifference(glyph, BuiltInFont()[code])
             ? other
             : code;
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

bool IsLetter(int code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

}  // namespace

const Font& BuiltInFont() {
  static const Font font = [] {
    Font built_in{};
    for (int code = 0; code < 256; ++code)
      built_in[code] = BuiltInGlyph(code);
    return built_in;
  }();
  return font;
}

std::array<std::uint8_t, 256> BuiltInCodesLike(const Font& font) {
  std::array<std::uint8_t, 256> codes{};
  std::array<bool, 256> exact{};
  for (int code = 0; code < 256; ++code) {
    const std::optional<std::uint8_t> match = ExactBuiltInCode(font[code], code);
    exact[code] = match.has_value();
    codes[code] = match.value_or(static_cast<std::uint8_t>(code));
  }
  const LetterHeights heights(font);
  for (int code = 0; code < 256; ++code) {
    if (exact[code])
      continue;
    if (!IsLetter(code)) {
      codes[code] = NearestBuiltInCode(font[code], code);
    } else {
      codes[code] = static_cast<std::uint8_t>(CaseLike(heights, font[code], code));
    }
  }
  return codes;
}

char32_t CharacterOfBuiltInCode(std::uint8_t code) {
  return code == 0x00 ? U' ' : machine::Cp437ToUnicode(code);
}

const GlyphCharacters::Characters& GlyphCharacters::of_map(const machine::TextCellView& cells,
                                                           int map) {
  Map& held = maps_[static_cast<std::size_t>(map) % maps_.size()];
  Font glyphs{};
  for (int code = 0; code < 256; ++code)
    std::ranges::copy(cells.glyph(map, static_cast<std::uint8_t>(code)), glyphs[code].begin());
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
