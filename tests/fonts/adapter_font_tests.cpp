#include "machine/adapter_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/generators/fonts/psf1_font.h"
#include "vga_rom_font.h"

namespace vel3::machine {
namespace {

constexpr int kRows = 16;

std::span<const std::uint8_t, kRows> Glyph(int code) {
  return std::span<const std::uint8_t, kRows>(kAdapterFont.data() + code * kRows, kRows);
}

bool IsBlank(int code) {
  const auto rows = Glyph(code);
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; });
}

int LitDots(int code) {
  int lit = 0;
  for (std::uint8_t row : Glyph(code))
    lit += std::popcount(row);
  return lit;
}

TEST(AdapterFont, IsThePackagedVgaFontWithTheRomsOwnFourGlyphs) {
  const std::vector<tools::Glyph> packaged = tools::ReadPsf1Font(VEL3_VGA_FONT);
  const std::vector<tools::Glyph> rom = testing::VgaRomFont();
  ASSERT_EQ(rom.size(), 256u);
  for (int code = 0; code < 256; ++code) {
    EXPECT_TRUE(std::equal(rom[code].rows.begin(), rom[code].rows.end(), Glyph(code).begin()))
        << "character " << code;
  }
  for (const testing::RomGlyph& patched : testing::kRomGlyphs) {
    EXPECT_NE(packaged[patched.code].rows, patched.rows)
        << "character " << patched.code << " needs no patch";
  }
}

TEST(AdapterFont, OnlyNullSpaceAndNonBreakingSpaceAreBlank) {
  for (int code = 0; code < 256; ++code) {
    const bool blank_by_design = code == 0x00 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(IsBlank(code), blank_by_design) << "character " << code;
  }
}

// The VGA splits its half blocks after line 6: the lower half is nine lines.
TEST(AdapterFont, BlocksFillTheirPartOfTheCell) {
  constexpr int kFirstLowerLine = 7;
  struct Block {
    int code;
    std::uint8_t upper;
    std::uint8_t lower;
  };
  for (const Block& block :
       {Block{0xDB, 0xFF, 0xFF}, Block{0xDC, 0x00, 0xFF}, Block{0xDD, 0xF0, 0xF0},
        Block{0xDE, 0x0F, 0x0F}, Block{0xDF, 0xFF, 0x00}}) {
    for (int row = 0; row < kRows; ++row) {
      EXPECT_EQ(Glyph(block.code)[row], row < kFirstLowerLine ? block.upper : block.lower)
          << "character " << block.code << " row " << row;
    }
  }
}

TEST(AdapterFont, ShadesCoverEveryRowAndDarkenInOrder) {
  for (int code : {0xB0, 0xB1, 0xB2}) {
    for (int row = 0; row < kRows; ++row) {
      EXPECT_NE(Glyph(code)[row], 0) << "character " << code << " row " << row;
      EXPECT_NE(Glyph(code)[row], 0xFF) << "character " << code << " row " << row;
    }
  }
  EXPECT_LT(LitDots(0xB0), LitDots(0xB1));
  EXPECT_LT(LitDots(0xB1), LitDots(0xB2));
}

// Letters and digits sit on line 11; descenders end on line 14.
TEST(AdapterFont, LettersAndDigitsSitOnTheBaseline) {
  const std::string with_descenders = "gjpqy";
  const std::string letters =
      "ABCDEFGHIJKLMNOPRSTUVWXYZabcdefghiklmnorstuvwxz0123456789" + with_descenders;
  for (char letter : letters) {
    const auto rows = Glyph(static_cast<unsigned char>(letter));
    int bottom = -1;
    for (int row = 0; row < kRows; ++row) {
      if (rows[row] != 0)
        bottom = row;
    }
    const bool descends = with_descenders.find(letter) != std::string::npos;
    EXPECT_EQ(bottom, descends ? 14 : 11) << letter;
  }
}

enum class Line { kNone, kSingle, kDouble };

// What crosses each edge of a line-drawing character.
struct Joins {
  int code;
  Line up;
  Line down;
  Line left;
  Line right;
};

constexpr Line N = Line::kNone;
constexpr Line S = Line::kSingle;
constexpr Line D = Line::kDouble;

// Every line-drawing character of 179-218.
constexpr std::array kLineDrawing = {
    Joins{179, S, S, N, N}, Joins{180, S, S, S, N}, Joins{181, S, S, D, N}, Joins{182, D, D, S, N},
    Joins{183, N, D, S, N}, Joins{184, N, S, D, N}, Joins{185, D, D, D, N}, Joins{186, D, D, N, N},
    Joins{187, N, D, D, N}, Joins{188, D, N, D, N}, Joins{189, D, N, S, N}, Joins{190, S, N, D, N},
    Joins{191, N, S, S, N}, Joins{192, S, N, N, S}, Joins{193, S, N, S, S}, Joins{194, N, S, S, S},
    Joins{195, S, S, N, S}, Joins{196, N, N, S, S}, Joins{197, S, S, S, S}, Joins{198, S, S, N, D},
    Joins{199, D, D, N, S}, Joins{200, D, N, N, D}, Joins{201, N, D, N, D}, Joins{202, D, N, D, D},
    Joins{203, N, D, D, D}, Joins{204, D, D, N, D}, Joins{205, N, N, D, D}, Joins{206, D, D, D, D},
    Joins{207, S, N, D, D}, Joins{208, D, N, S, S}, Joins{209, N, S, D, D}, Joins{210, N, D, S, S},
    Joins{211, D, N, N, S}, Joins{212, S, N, N, D}, Joins{213, N, S, N, D}, Joins{214, N, D, N, S},
    Joins{215, D, D, S, S}, Joins{216, S, S, D, D}, Joins{217, S, N, S, N}, Joins{218, N, S, N, S},
};

// The dots of one edge of a character, as a bit mask (column or row order).
std::uint16_t TopEdge(int code) {
  return Glyph(code)[0];
}
std::uint16_t BottomEdge(int code) {
  return Glyph(code)[kRows - 1];
}
std::uint16_t SideEdge(int code, int column) {
  std::uint16_t edge = 0;
  for (int row = 0; row < kRows; ++row) {
    if (Glyph(code)[row] & (0x80 >> column))
      edge |= static_cast<std::uint16_t>(1 << row);
  }
  return edge;
}
std::uint16_t LeftEdge(int code) {
  return SideEdge(code, 0);
}
std::uint16_t RightEdge(int code) {
  return SideEdge(code, 7);
}

// The edge a stroke of this kind leaves, taken from the plain lines: a
// vertical stroke meets the cell above or below where │ or ║ does, a
// horizontal one meets its neighbours where ─ or ═ does.
std::uint16_t VerticalStroke(Line line) {
  return line == Line::kNone ? 0 : TopEdge(line == Line::kSingle ? 179 : 186);
}
std::uint16_t HorizontalStroke(Line line) {
  return line == Line::kNone ? 0 : LeftEdge(line == Line::kSingle ? 196 : 205);
}

TEST(AdapterFont, PlainLinesCrossTheWholeCell) {
  // Vertical strokes are two dots wide, a double line two of them; horizontal
  // ones are one line high.
  EXPECT_EQ(TopEdge(179), BottomEdge(179));
  EXPECT_EQ(TopEdge(186), BottomEdge(186));
  EXPECT_EQ(LeftEdge(196), RightEdge(196));
  EXPECT_EQ(LeftEdge(205), RightEdge(205));
  // They run through the middle of the cell, where the joins are: columns 3-4
  // (2-3 and 5-6 for ║), line 7 (5 and 7 for ═).
  EXPECT_EQ(TopEdge(179), 0x18);
  EXPECT_EQ(TopEdge(186), 0x36);
  EXPECT_EQ(LeftEdge(196), 1 << 7);
  EXPECT_EQ(LeftEdge(205), 1 << 5 | 1 << 7);
}

TEST(AdapterFont, LineDrawingStrokesReachTheEdgesTheyLeave) {
  for (const Joins& joins : kLineDrawing) {
    EXPECT_EQ(TopEdge(joins.code), VerticalStroke(joins.up)) << "character " << joins.code;
    EXPECT_EQ(BottomEdge(joins.code), VerticalStroke(joins.down)) << "character " << joins.code;
    EXPECT_EQ(LeftEdge(joins.code), HorizontalStroke(joins.left)) << "character " << joins.code;
    EXPECT_EQ(RightEdge(joins.code), HorizontalStroke(joins.right)) << "character " << joins.code;
  }
}

}  // namespace
}  // namespace vel3::machine
