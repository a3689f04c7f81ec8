/*
 * Checks single cells of the built-in 80 by 25 text screens: areas that must be blank, and texts
 * that must stand at fixed places in fixed colours. Columns and rows are counted from one. The
 * blank areas are a table that one parameterised test runs through. The other tests read cells
 * with CellAt or TextAt, many by way of ExpectText, which compares character and attribute
 * together. Some tests complement the table by requiring that the cells around a blank area are
 * not blank.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "picture_cells.h"
#include "resources/pictures.h"

namespace vel3::resources::testing {
namespace {

// Text-mode attributes: the low four bits choose the foreground and the bits above them the
// background, which is zero in all three.
constexpr std::uint8_t kRed = 0x04;
constexpr std::uint8_t kLightGrey = 0x07;
constexpr std::uint8_t kDarkGrey = 0x08;

// A rectangle of cells that must hold blanks because something else writes
// there or counts on it.
struct BlankArea {
  std::string_view what;  // also the test's name
  const ScreenImage* image;
  // Both ends belong to the area, so a single cell has the same first and last values.
  int first_column, last_column, first_row, last_row;
};

void PrintTo(const BlankArea& area, std::ostream* out) {
  *out << area.what;
}

class BlankAreas : public ::testing::TestWithParam<BlankArea> {};

// Only the characters are compared, so a blank may have any attribute. The checks do not stop at a
// failure, and each stray cell is reported with its place.
TEST_P(BlankAreas, HoldOnlyBlanks) {
  const BlankArea& area = GetParam();
  for (int row = area.first_row; row <= area.last_row; ++row)
    for (int column = area.first_column; column <= area.last_column; ++column)
      EXPECT_EQ(CellAt(*area.image, column, row).character, kBlank)
          << area.what << " at (" << column << ", " << row << ")";
}

// Areas are split around what the picture does draw. The list's rows 11 to 15 stop at column 58
// and go on at 60, because column 59 holds dots, and row 16 also leaves out columns 49 to 57,
// where the roof is.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BlankAreas,
    ::testing::Values(BlankArea{"TitleRow1", &TitleScreen, 1, 80, 1, 1},
                      BlankArea{"TitleRow4", &TitleScreen, 1, 80, 4, 4},
                      BlankArea{"TitleRows22To25WithTheStartUpScroller", &TitleScreen, 1, 80, 22,
                                25},
                      BlankArea{"MenuLabelPathAboveRow11", &MenuScreen, 32, 48, 9, 10},
                      BlankArea{"MenuLabelPathBelowRow11", &MenuScreen, 32, 48, 12, 20},
                      BlankArea{"MenuCursorParkingCell", &MenuScreen, 78, 78, 1, 1},
                      BlankArea{"MenuRow22", &MenuScreen, 1, 80, 22, 22},
                      BlankArea{"SectionDescriptionRow", &SectionScreen, 4, 77, 9, 9},
                      BlankArea{"SectionLeftPanelWithSpinner", &SectionScreen, 2, 22, 11, 16},
                      BlankArea{"SectionListRows11To15", &SectionScreen, 30, 58, 11, 15},
                      BlankArea{"SectionListRow16LeftOfTheRoof", &SectionScreen, 30, 48, 16, 16},
                      BlankArea{"SectionListRow16RightOfTheRoof", &SectionScreen, 58, 58, 16, 16},
                      BlankArea{"SectionListColumn60", &SectionScreen, 60, 60, 11, 16},
                      BlankArea{"HelpScrollerColumns", &HelpScreen, 21, 59, 24, 24},
                      BlankArea{"HelpRow25", &HelpScreen, 1, 80, 25, 25},
                      BlankArea{"ViewerAuthorField", &ViewerScreen, 58, 80, 7, 7},
                      BlankArea{"ViewerTitleField", &ViewerScreen, 50, 80, 8, 8},
                      BlankArea{"ViewerPercentage", &ViewerScreen, 1, 6, 8, 8},
                      BlankArea{"ViewerContentArea", &ViewerScreen, 1, 80, 9, 24},
                      BlankArea{"ExitRows12To25", &ExitScreen, 1, 80, 12, 25}),
    [](const auto& info) { return std::string(info.param.what); });

// Cells given character by character, with their attribute.
struct Text {
  // The text runs to the right from the given column, all of it in the one attribute.
  const ScreenImage* image;
  int column, row;
  std::string_view text;
  std::uint8_t attribute;
};

void ExpectText(const Text& expected) {
  for (std::size_t i = 0; i < expected.text.size(); ++i) {
    const int column = expected.column + static_cast<int>(i);
    const Cell cell = CellAt(*expected.image, column, expected.row);
    // The cast matters where char is signed: a character above 0x7F would otherwise turn negative
    // and never equal the cell's byte.
    EXPECT_EQ(cell.character, static_cast<std::uint8_t>(expected.text[i]))
        << "(" << column << ", " << expected.row << ")";
    EXPECT_EQ(cell.attribute, expected.attribute) << "(" << column << ", " << expected.row << ")";
  }
}

TEST(MenuScreen, FirstItemRestsAtColumn32Row11AsWritePipedDrawsIt) {
  // "|04//|07intr0-duction|04/." from column 32.
  ExpectText({&MenuScreen, 32, 11, "//", kRed});
  // The colour codes take up no cells, so the label begins at 32 + 2 = 34 and its 13 characters
  // end at 46, just before the closing marks at 47.
  ExpectText({&MenuScreen, 34, 11, "intr0-duction", kLightGrey});
  ExpectText({&MenuScreen, 47, 11, "/.", kRed});
}

TEST(MenuScreen, KeyHintAndColonLine) {
  ExpectText({&MenuScreen, 1, 1, "F1;HELP", kDarkGrey});
  // The temporary string lives until the end of the whole statement, so the view of it stays valid
  // during the call.
  ExpectText({&MenuScreen, 1, 25, std::string(80, ':'), kDarkGrey});
}

TEST(TitleScreen, NameIsLetterSpacedIntoTheLogo) {
  // Seven letters with six spaces between them fill columns 61 to 73 exactly.
  EXPECT_EQ(TextAt(TitleScreen, 61, 73, 13), "v e l m o r a");
}

TEST(SectionScreen, DescriptionLabelBeginsTheRowTenDivider) {
  ExpectText({&SectionScreen, 2, 10, "descripti0n^^", kDarkGrey});
}

TEST(SectionScreen, ListBlanksWipeTheDividerTheDotsAndARoof) {
  // The list blanks columns 30-60 of rows 10-16; in the picture these hold a
  // stretch of the divider, the column-59 dots and the roof at 49-57 of row 16.
  for (int column = 30; column <= 60; ++column)
    EXPECT_NE(CellAt(SectionScreen, column, 10).character, kBlank) << "divider at " << column;
  // Column 59 lies inside the range that the list blanks, while column 23 lies outside it and
  // keeps its dots.
  for (int row = 11; row <= 16; ++row) {
    EXPECT_EQ(CellAt(SectionScreen, 23, row).character, ':') << "left dots on row " << row;
    EXPECT_EQ(CellAt(SectionScreen, 59, row).character, ':') << "right dots on row " << row;
  }
  for (int column = 49; column <= 57; ++column)
    EXPECT_NE(CellAt(SectionScreen, column, 16).character, kBlank) << "roof at " << column;
}

TEST(SectionScreen, CornerMarksCloseTheDescriptionRow) {
  // These are exactly the six cells that the blank description area, columns 4 to 77, leaves over
  // in this row.
  for (int column : {1, 2, 3, 78, 79, 80})
    EXPECT_NE(CellAt(SectionScreen, column, 9).character, kBlank) << "column " << column;
}

TEST(HelpScreen, HeadingAndScrollerMarks) {
  ExpectText({&HelpScreen, 1, 1, "Help menu_", kLightGrey});
  ExpectText({&HelpScreen, 18, 24, "/\\", kRed});
  ExpectText({&HelpScreen, 61, 24, "/\\", kRed});
}

TEST(HelpScreen, LegendLinesKeyRedSlashDescriptionAndTrims) {
  struct Line {
    std::string_view key, description;
    bool one_line_mark;
  };
  const Line lines[] = {{"uP", "go uP", true},
                        {"dOWN", "go dOWN", true},
                        {"eNTER", "view aRTIcLE", false},
                        {"eSC", "exit eMAG", false},
                        {"f1", "this mENU", false}};
  for (int i = 0; i < 5; ++i) {
    const int row = 15 + i;
    const Line& line = lines[i];
    // The entry may stand anywhere within columns 27 to 57; the columns checked below are worked
    // out from where it is found.
    const std::string legend = TextAt(HelpScreen, 27, 57, row);
    const std::string entry = std::string(line.key) + "/" + std::string(line.description);
    const std::size_t at = legend.find(entry);
    // Ends the whole test, since without a position the columns below would mean nothing.
    ASSERT_NE(at, std::string::npos) << "row " << row << ": " << legend;
    const int key = 27 + static_cast<int>(at);
    const int slash = key + static_cast<int>(line.key.size());
    // The description's last column, not the one after it. If "uP/go uP" is found at index 5, the
    // key is at 32, the slash at 34 and the description at 35 to 39, so the mark " 1" takes 40 and
    // 41.
    const int end = slash + static_cast<int>(line.description.size());
    ExpectText({&HelpScreen, key, row, line.key, kDarkGrey});
    ExpectText({&HelpScreen, slash, row, "/", kRed});
    ExpectText({&HelpScreen, slash + 1, row, line.description, kLightGrey});
    if (line.one_line_mark)
      ExpectText({&HelpScreen, end + 1, row, " 1", kLightGrey});
    int red_before = 0, red_after = 0;
    for (int column = 27; column <= 57; ++column) {
      const Cell cell = CellAt(HelpScreen, column, row);
      // A trim is a red slash or dot. The slash between key and description is red too, but it
      // lies between the two limits and counts for neither side.
      const bool trim = cell.attribute == kRed && (cell.character == '/' || cell.character == '.');
      red_before += trim && column < key;
      // The two columns after the description are skipped because the mark may stand there; the
      // same limit serves the lines without one.
      red_after += trim && column > end + 2;
    }
    EXPECT_GT(red_before, 0) << "row " << row;
    EXPECT_GT(red_after, 0) << "row " << row;
  }
}

TEST(ViewerScreen, BandRepeatsTheNameWithTheSixthInRed) {
  std::string band;
  // Twelve copies make 84 characters, which are cut to 80, so the row ends in "vel".
  while (band.size() < 80)
    band += "velmora";
  band.resize(80);
  for (int column = 1; column <= 80; ++column) {
    const Cell cell = CellAt(ViewerScreen, column, 25);
    EXPECT_EQ(cell.character, static_cast<std::uint8_t>(band[column - 1])) << column;
    // Five copies of seven letters fill columns 1 to 35, so the sixth takes 36 to 42.
    EXPECT_EQ(cell.attribute, column >= 36 && column <= 42 ? kRed : kDarkGrey) << column;
  }
}

TEST(ViewerScreen, CaptionHoldsTheNameWithinColumns55To73) {
  // The name may stand anywhere within these columns, unlike the title screen's, which must fill
  // its range exactly.
  EXPECT_NE(TextAt(ViewerScreen, 55, 73, 3).find("v e l m o r a"), std::string::npos);
}

TEST(ExitScreen, IssueAndThreeFlankTheLogo) {
  EXPECT_EQ(TextAt(ExitScreen, 5, 9, 6), "issue");
  EXPECT_EQ(TextAt(ExitScreen, 72, 76, 6), "three");
  // A blank on the inner side of each word keeps it apart from the logo between them.
  EXPECT_EQ(CellAt(ExitScreen, 10, 6).character, kBlank);
  EXPECT_EQ(CellAt(ExitScreen, 71, 6).character, kBlank);
}

}  // namespace
}  // namespace vel3::resources::testing
