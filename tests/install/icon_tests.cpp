// The desktop icon drawn from the logo glyph: sharp at every size, the glyph's
// lit dots white on black, the bar red, the corners clear.

#include "tools/generators/icon/icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vel3::tools {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

constexpr Pixel kWhite = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr Pixel kRed = {0xAA, 0x00, 0x00, 0xFF};
constexpr Pixel kBlack = {0x00, 0x00, 0x00, 0xFF};
constexpr Pixel kClear = {0x00, 0x00, 0x00, 0x00};

Pixel PixelAt(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * size + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// A glyph with one lit dot in each corner of a 4x2 box at rows 6-7, columns
// 2-5: the icon must scale that box, not the glyph's whole cell.
Glyph CornerDots() {
  Glyph glyph;
  glyph.rows[6] = 0b00100100;
  glyph.rows[7] = 0b00100100;
  return glyph;
}

class IconSizeTest : public testing::TestWithParam<int> {};

TEST_P(IconSizeTest, DrawsTheLitDotsAsWholeBlocksWithTheBarBelow) {
  const int size = GetParam();
  const std::vector<std::uint8_t> rgba = DrawIcon(CornerDots(), size);
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size) * size * 4);

  // 4 dots across, 2 rows, a gap and the bar: 4 x 4 dots, centred.
  const int dot = std::max(1, size / 11);
  const int left = (size - 4 * dot) / 2;
  const int top = (size - 4 * dot) / 2;
  for (int y = 0; y < 4 * dot; ++y) {
    for (int x = 0; x < 4 * dot; ++x) {
      const int column = x / dot;
      const int row = y / dot;
      const Pixel expected = row < 2    ? ((column == 0 || column == 3) ? kWhite : kBlack)
                             : row == 3 ? kRed
                                        : kBlack;
      ASSERT_EQ(PixelAt(rgba, size, left + x, top + y), expected)
          << "at " << left + x << "," << top + y;
    }
  }
  EXPECT_EQ(PixelAt(rgba, size, 0, 0), kClear);
  EXPECT_EQ(PixelAt(rgba, size, size - 1, size - 1), kClear);
  EXPECT_EQ(PixelAt(rgba, size, size / 2, 0), kBlack);
}

INSTANTIATE_TEST_SUITE_P(EverySize, IconSizeTest, testing::ValuesIn(kIconSizes),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "px";
                         });

TEST(IconSvg, HoldsOneSquareForEachLitDotAndEachDotOfTheBar) {
  const std::string svg = IconSvg(CornerDots());
  std::size_t squares = 0;
  for (std::size_t at = svg.find("h1v1h-1z"); at != std::string::npos;
       at = svg.find("h1v1h-1z", at + 1)) {
    ++squares;
  }
  EXPECT_EQ(squares, 4u + 4u);
  EXPECT_NE(svg.find("viewBox=\"0 0 11 11\""), std::string::npos) << svg;
}

}  // namespace
}  // namespace vel3::tools
