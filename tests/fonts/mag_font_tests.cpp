#include "resources/mag_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <string>

namespace vel3::resources {
namespace {

constexpr int kRows = 16;

using GlyphRows = std::array<std::uint8_t, kRows>;

std::span<const std::uint8_t, kRows> Glyph(int code) {
  return std::span<const std::uint8_t, kRows>(MagFont.data() + code * kRows, kRows);
}

GlyphRows Copy(std::span<const std::uint8_t, kRows> rows) {
  GlyphRows copy{};
  std::copy(rows.begin(), rows.end(), copy.begin());
  return copy;
}

// A glyph written as its 16 bytes in hex, line 0 first: "00 00 7E ...".
GlyphRows FromHex(const std::string& bytes) {
  GlyphRows rows{};
  std::istringstream in(bytes);
  for (std::uint8_t& row : rows) {
    unsigned value = 0;
    in >> std::hex >> value;
    row = static_cast<std::uint8_t>(value);
  }
  return rows;
}

// The first and last lines with a lit dot; {-1, -1} for a blank glyph.
struct Extent {
  int top = -1;
  int bottom = -1;
  bool operator==(const Extent&) const = default;
};

Extent LitLines(int code) {
  Extent extent;
  for (int row = 0; row < kRows; ++row) {
    if (Glyph(code)[row] == 0)
      continue;
    if (extent.top < 0)
      extent.top = row;
    extent.bottom = row;
  }
  return extent;
}

void PrintTo(const Extent& extent, std::ostream* out) {
  *out << "lines " << extent.top << "-" << extent.bottom;
}

TEST(MagFont, DrawsTheFixedGlyphsByteForByte) {
  struct Fixed {
    int code;
    const char* bytes;
  };
  for (const Fixed& glyph : {
           Fixed{'0', "00 00 00 7E C7 C3 C3 C3 C3 C3 E3 7E 00 00 00 00"},
           Fixed{'A', "00 00 00 00 3B 67 C3 C3 C3 C3 67 3B 00 00 00 00"},
           Fixed{'M', "00 00 00 00 F6 5B DB DB DB DB DB 5A 00 00 00 00"},
           Fixed{'a', "00 00 00 00 00 00 79 C7 C3 C3 E7 7B 00 00 00 00"},
           Fixed{'c', "00 00 00 00 00 00 7F E3 C0 C0 E3 7F 00 00 00 00"},
           Fixed{0xDB, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
       }) {
    EXPECT_EQ(Copy(Glyph(glyph.code)), FromHex(glyph.bytes)) << "character " << glyph.code;
  }
}

TEST(LogoGlyph, IsTheSmallCWithItsSlantingStroke) {
  EXPECT_EQ(LogoGlyph, FromHex("00 00 00 00 00 10 08 3C CA C4 C0 C3 3C 00 00 00"));
}

TEST(MagFont, OnlyNullSpaceAndNoBreakSpaceAreBlank) {
  for (int code = 0; code < 256; ++code) {
    const bool blank_by_design = code == 0x00 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(LitLines(code) == Extent{}, blank_by_design) << "character " << code;
  }
}

// Capitals are small and round; a few rise or hang, and the small letters
// keep a six-line x-height with their ascenders and descenders.
TEST(MagFont, LettersAndDigitsKeepTheirLines) {
  struct Group {
    std::string characters;
    Extent lines;
  };
  const std::array groups = {
      Group{"ACEJMNORSTUVWX", {4, 11}},
      Group{"BDIK", {2, 11}},
      Group{"H", {1, 11}},
      Group{"F", {2, 13}},
      Group{"L", {2, 12}},
      Group{"PQZ", {4, 13}},
      Group{"GY", {4, 15}},
      Group{"acemnorsuvwxz", {6, 11}},
      Group{"bd", {2, 11}},
      Group{"fhiklt", {3, 11}},
      Group{"gpqy", {6, 14}},
      Group{"j", {3, 14}},
      Group{"01235689", {3, 11}},
      Group{"47", {3, 12}},
  };
  for (const Group& group : groups) {
    for (char character : group.characters) {
      EXPECT_EQ(LitLines(static_cast<unsigned char>(character)), group.lines) << character;
    }
  }
}

// The strokes of M, W, m and w stand two dots wide with a dot of air between.
TEST(MagFont, ManyStrokedLettersKeepGapsBetweenStrokes) {
  struct Run {
    char character;
    int first_line;
    int last_line;
  };
  for (const Run& run : {Run{'M', 6, 10}, Run{'W', 5, 9}, Run{'m', 8, 10}, Run{'w', 7, 9}}) {
    for (int row = run.first_line; row <= run.last_line; ++row) {
      EXPECT_EQ(Glyph(static_cast<unsigned char>(run.character))[row], 0b1101'1011)
          << run.character << " line " << row;
    }
  }
}

// What each edge of a shading or line-drawing character looks like, in the
// order top, bottom, left, right: '-' nothing, 's' a single stroke, 'd' a
// double stroke, 'p' a shading pattern, 'h' one half of the edge lit, 'f' all
// of it, '*' anything (the shades' sides, which the adapter's ninth dot
// parts anyway). Strokes sit in the same place on every character so that
// neighbouring cells join.
struct Edges {
  int code;
  const char* top_bottom_left_right;
};

constexpr std::array kEdges = {
    Edges{176, "pp**"}, Edges{177, "pp**"}, Edges{178, "pp**"}, Edges{179, "ss--"},
    Edges{180, "sss-"}, Edges{181, "ssd-"}, Edges{182, "dds-"}, Edges{183, "-ds-"},
    Edges{184, "-sd-"}, Edges{185, "ddd-"}, Edges{186, "dd--"}, Edges{187, "-dd-"},
    Edges{188, "d-d-"}, Edges{189, "d-s-"}, Edges{190, "s-d-"}, Edges{191, "-ss-"},
    Edges{192, "s--s"}, Edges{193, "s-ss"}, Edges{194, "-sss"}, Edges{195, "ss-s"},
    Edges{196, "--ss"}, Edges{197, "ssss"}, Edges{198, "ss-d"}, Edges{199, "dd-s"},
    Edges{200, "d--d"}, Edges{201, "-d-d"}, Edges{202, "d-dd"}, Edges{203, "-ddd"},
    Edges{204, "dd-d"}, Edges{205, "--dd"}, Edges{206, "dddd"}, Edges{207, "s-dd"},
    Edges{208, "d-ss"}, Edges{209, "-sdd"}, Edges{210, "-dss"}, Edges{211, "d--s"},
    Edges{212, "s--d"}, Edges{213, "-s-d"}, Edges{214, "-d-s"}, Edges{215, "ddss"},
    Edges{216, "ssdd"}, Edges{217, "s-s-"}, Edges{218, "-s-s"}, Edges{219, "ffff"},
    Edges{220, "-fhh"}, Edges{221, "hhf-"}, Edges{222, "hh-f"}, Edges{223, "f-hh"},
};

// Column `column` of a glyph as a 16-bit mask, bit n for line n.
unsigned ColumnMask(int code, int column) {
  unsigned mask = 0;
  for (int row = 0; row < kRows; ++row) {
    if (Glyph(code)[row] & (0x80 >> column))
      mask |= 1u << row;
  }
  return mask;
}

// The dot masks an edge shows for each kind of crossing.
struct EdgeMasks {
  unsigned single;
  unsigned double_stroke;
  unsigned first_half;
  unsigned full;
};

// A top or bottom line, bit 7 the leftmost dot: strokes on columns 3-4, and
// 1-2 with 5-6.
constexpr EdgeMasks kAcross = {0b0001'1000, 0b0110'0110, 0xF0, 0xFF};
// A left or right column, bit n for line n: strokes on lines 7-8, and 5-6 with
// 9-10.
constexpr EdgeMasks kDown = {0b0000'0001'1000'0000, 0b0000'0110'0110'0000, 0x00FF, 0xFFFF};

bool EdgeIs(char kind, unsigned dots, const EdgeMasks& masks) {
  switch (kind) {
    case '-':
      return dots == 0;
    case 's':
      return dots == masks.single;
    case 'd':
      return dots == masks.double_stroke;
    case 'h':
      return dots == masks.first_half || dots == (masks.full & ~masks.first_half);
    case 'f':
      return dots == masks.full;
    case 'p':
      return dots != 0 && dots != masks.full;
    default:
      return true;
  }
}

TEST(MagFont, ShadesLinesAndBlocksRunToTheEdgesTheyCross) {
  for (const Edges& edges : kEdges) {
    const char* kind = edges.top_bottom_left_right;
    const auto rows = Glyph(edges.code);
    EXPECT_TRUE(EdgeIs(kind[0], rows[0], kAcross)) << "top of " << edges.code;
    EXPECT_TRUE(EdgeIs(kind[1], rows[kRows - 1], kAcross)) << "bottom of " << edges.code;
    EXPECT_TRUE(EdgeIs(kind[2], ColumnMask(edges.code, 0), kDown)) << "left of " << edges.code;
    EXPECT_TRUE(EdgeIs(kind[3], ColumnMask(edges.code, 7), kDown)) << "right of " << edges.code;
  }
}

}  // namespace
}  // namespace vel3::resources
