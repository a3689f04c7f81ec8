/*
 * Checks the fixed-size screen image built from converted rows and the C++ source that is written
 * from it. The image tests look at single bytes: header, drawn cells and the blanks that fill the
 * rest. The source tests look for the pieces of text that other code relies on to find and link
 * the array.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {
namespace {

std::string Lines(int count, const std::string& line) {
  std::string source;
  for (int index = 0; index < count; ++index)
    source += line + "\n";
  return source;
}

// The byte offset of a 1-based (column, row) cell in the image.
std::size_t CellOffset(int column, int row) {
  // The character's offset; its attribute is the byte after. Cell (1, 2) is at 6 + 160 = 166.
  return kScreenImageHeaderBytes + (row - 1) * kRowBytes + (column - 1) * 2;
}

class ScreenImageOfRows : public testing::TestWithParam<int> {};

// |04 sets foreground 4 and |17 background 1, which make attribute 0x14. Cells the source does not
// reach are spaces with 0x0F, also to the right of the drawn ones in the same row.
TEST_P(ScreenImageOfRows, HasTheHeaderTheRowsAndBlankRowsAfter) {
  const int source_rows = GetParam();
  const auto image =
      BuildScreenImage(ConvertTextArt(Lines(source_rows, "|04|17█▀"), "pic.txt"), "pic.txt");
  // Columns 80, rows 100, 16000 bytes of cells, each a little-endian word.
  const std::array<std::uint8_t, 6> header = {0x50, 0x00, 0x64, 0x00, 0x80, 0x3E};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), image.begin()));
  for (int row = 1; row <= kScreenImageRows; ++row) {
    const bool drawn = row <= source_rows;
    EXPECT_EQ(image[CellOffset(1, row)], drawn ? 0xDB : 0x20) << "row " << row;
    EXPECT_EQ(image[CellOffset(1, row) + 1], drawn ? 0x14 : 0x0F) << "row " << row;
    EXPECT_EQ(image[CellOffset(2, row)], drawn ? 0xDF : 0x20) << "row " << row;
    for (int column = 3; column <= kRowCells; ++column) {
      ASSERT_EQ(image[CellOffset(column, row)], 0x20) << column << ", " << row;
      ASSERT_EQ(image[CellOffset(column, row) + 1], 0x0F) << column << ", " << row;
    }
  }
}

// Covers no rows at all, and 99 and 100 for one blank row left and none.
INSTANTIATE_TEST_SUITE_P(Table, ScreenImageOfRows, testing::Values(0, 1, 25, 99, 100));

TEST(ScreenImage, OfMoreThanOneHundredRowsIsAnError) {
  // Converting 101 rows is allowed and stays outside ErrorOf; only building the image may fail, at
  // the first row over the limit.
  const auto rows = ConvertTextArt(Lines(101, "x"), "pics/long.txt");
  const auto error = ErrorOf([&] { BuildScreenImage(rows, "pics/long.txt"); });
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->what(),
               "pics/long.txt:101:1: a picture has at most 100 rows; this one has 101");
}

TEST(PictureSource, DefinesTheArrayInTheNamespace) {
  // No rows still give a full image, so the source must run to row 100.
  const auto image = BuildScreenImage({}, "empty.txt");
  const std::string source = PictureSource(image, "vel3::resources", "TitleScreen", "title.txt");
  EXPECT_NE(source.find("from title.txt"), std::string::npos);
  EXPECT_NE(source.find("namespace vel3::resources {\n"), std::string::npos);
  // A const at namespace scope has internal linkage in C++, so without the extern declaration
  // before it other files could not link to the array.
  EXPECT_NE(source.find("extern const std::array<std::uint8_t, 16006> TitleScreen;\n"
                        "const std::array<std::uint8_t, 16006> TitleScreen = {\n"),
            std::string::npos);
  EXPECT_NE(source.find("0x50, 0x00, 0x64, 0x00, 0x80, 0x3e,\n"), std::string::npos);
  EXPECT_NE(source.find("// row 100\n"), std::string::npos);
}

}  // namespace
}  // namespace vel3::tools
