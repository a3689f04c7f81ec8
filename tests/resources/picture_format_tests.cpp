/*
 * Checks the header, cells and colours of the full-screen pictures byte by byte. The parameterised
 * tests run once for each entry of the picture table and read cells through the helpers of
 * picture_cells.h, which skip a header of fixed size without looking at it, so the header words
 * get a test of their own. The last test stands apart and searches the farewell picture alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "picture_cells.h"
#include "resources/pictures.h"

namespace vel3::resources::testing {
namespace {

constexpr std::array<NamedPicture, 6> kPictures = {{{"TitleScreen", &TitleScreen},
                                                    {"MenuScreen", &MenuScreen},
                                                    {"SectionScreen", &SectionScreen},
                                                    {"HelpScreen", &HelpScreen},
                                                    {"ViewerScreen", &ViewerScreen},
                                                    {"ExitScreen", &ExitScreen}}};

class EveryPicture : public ::testing::TestWithParam<NamedPicture> {};

// Words are stored low byte first: bytes 80h 3Eh give 3E80h, which is 16000. The index counts
// words, so index 2 reads bytes 4 and 5.
std::uint16_t HeaderWord(const ScreenImage& image, int index) {
  return static_cast<std::uint16_t>(image[index * 2] | image[index * 2 + 1] << 8);
}

TEST_P(EveryPicture, HeaderGivesEightyColumnsHundredRowsAndTheCellLength) {
  const ScreenImage& image = *GetParam().image;
  EXPECT_EQ(HeaderWord(image, 0), 80);
  EXPECT_EQ(HeaderWord(image, 1), 100);
  EXPECT_EQ(HeaderWord(image, 2), 16000);
}

TEST_P(EveryPicture, ShownRowsUseBlackBackgroundNoBlinkAndOnlyRedGreysAndWhite) {
  const std::set<int> allowed = {4, 7, 8, 15};
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::uint8_t attribute = CellAt(*GetParam().image, column, row).attribute;
      // The high four bits hold the background colour and the blink bit, so one mask tests both.
      EXPECT_EQ(attribute & 0xF0, 0) << "background or blink at (" << column << ", " << row << ")";
      EXPECT_TRUE(allowed.contains(attribute & 0x0F))
          << "colour " << (attribute & 0x0F) << " at (" << column << ", " << row << ")";
    }
  }
}

TEST_P(EveryPicture, HiddenRowsAreBlanksInWhiteOnBlack) {
  for (int row = 26; row <= 100; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell cell = CellAt(*GetParam().image, column, row);
      EXPECT_EQ(cell.character, kBlank) << "(" << column << ", " << row << ")";
      EXPECT_EQ(cell.attribute, kBlankAttribute) << "(" << column << ", " << row << ")";
    }
  }
}

TEST_P(EveryPicture, FirstTextPageIsRowsOneToTwentyFiveOfTheCells) {
  const ScreenImage& image = *GetParam().image;
  const auto page = FirstTextPage(image);
  EXPECT_EQ(page.size(), 4000u);
  EXPECT_EQ(page.data(), image.data() + 6);
  EXPECT_EQ(page[0], CellAt(image, 1, 1).character);
  // Offset 3999 is 24 rows of 160 bytes, 79 cells of 2 bytes, and 1 for the attribute.
  EXPECT_EQ(page[3999], CellAt(image, 80, 25).attribute);
}

TEST_P(EveryPicture, HasArtOnTheScreen) {
  const auto page = FirstTextPage(*GetParam().image);
  int drawn = 0;
  // Steps over the attributes, so a coloured blank does not count as drawn.
  for (std::size_t offset = 0; offset < page.size(); offset += 2)
    drawn += page[offset] != kBlank;
  EXPECT_GT(drawn, 200);
}

INSTANTIATE_TEST_SUITE_P(Pictures, EveryPicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExitScreen, HasNoSmallCAnywhere) {
  // The farewell picture is shown after the mode reset, in the adapter's own
  // font, where a c would show as a plain letter instead of the logo.
  const auto* const cells = ExitScreen.data() + kScreenImageHeaderBytes;
  // Covers the hidden rows too; the step of two keeps an attribute of 63h from passing for a c.
  for (std::size_t offset = 0; offset < kScreenImageCellBytes; offset += 2)
    EXPECT_NE(cells[offset], 'c') << "cell " << offset / 2;
}

}  // namespace
}  // namespace vel3::resources::testing
