/*
 * Checks how text with |NN colour codes becomes rows of 80 character and attribute pairs, and how
 * faulty sources are reported. The tables each feed their sources to ConvertTextArt: OneLine looks
 * at a single cell, RowCount at the number of rows, SourceFault at the file, line, column and
 * message of the error. CellAt turns a row's bytes into a Cell, whose equality and PrintTo let
 * GoogleTest compare and show it. The last two tests go through ConvertTextArtFile, one of them
 * with a fixture from disk.
 */
#include "tools/textart/text_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace vel3::tools {
namespace {

struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
  bool operator==(const Cell&) const = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// Cell. The int{} conversions matter: a std::uint8_t would reach the stream as a character, not as
// a number.
void PrintTo(const Cell& cell, std::ostream* out) {
  *out << "{" << std::hex << int{cell.character} << "h, " << int{cell.attribute} << "h}";
}

// Columns count from 1 and a cell is two bytes, so column 3 reads bytes 4 and 5, and column 80
// reads bytes 158 and 159. The column has to be within 1 to 80.
Cell CellAt(const TextArtRow& row, int column) {
  return {row[2 * (column - 1)], row[2 * (column - 1) + 1]};
}

// Works on whole strings, so a multibyte character such as "█" is repeated intact. A count of 0
// gives an empty string.
std::string Repeat(const std::string& text, int count) {
  std::string result;
  for (int index = 0; index < count; ++index)
    result += text;
  return result;
}

struct CellCase {
  std::string source;
  // Counts cells of the finished row, not source characters: in "|04a|08b" the b is at column 2.
  int column;
  Cell cell;
};

void PrintTo(const CellCase& cell_case, std::ostream* out) {
  *out << "\"";
  // Line ends are spelled out so that a case such as "ab\r\n" stays on one line of the test
  // output. Other bytes pass unchanged, which keeps multibyte characters whole.
  for (const char character : cell_case.source) {
    if (character == '\r') {
      *out << "\\r";
    } else if (character == '\n') {
      *out << "\\n";
    } else {
      *out << character;
    }
  }
  *out << "\" column " << cell_case.column;
}

class OneLine : public testing::TestWithParam<CellCase> {};

TEST_P(OneLine, GivesTheCell) {
  const auto rows = ConvertTextArt(GetParam().source, "art.txt");
  // An ASSERT, since rows[0] below would be out of bounds if no row came back.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(CellAt(rows[0], GetParam().column), GetParam().cell);
}

// Codes 00 to 15 set the low nibble of the attribute, and 16 to 23 set the high nibble to the code
// less 16. So "|23|12x" gives background 7 and foreground 12, attribute 0x7C, and "|20 " puts
// background 4 behind the starting foreground 7, 0x47. The box, block and symbol cases expect one
// code page 437 byte for characters that take two or three bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    ColourCodes, OneLine,
    testing::Values(CellCase{"a", 1, {'a', 0x07}},            // light grey on black to begin
                    CellCase{"|00x", 1, {'x', 0x00}},         //
                    CellCase{"|04x", 1, {'x', 0x04}},         //
                    CellCase{"|15x", 1, {'x', 0x0F}},         //
                    CellCase{"|16x", 1, {'x', 0x07}},         // background 0
                    CellCase{"|17x", 1, {'x', 0x17}},         // background 1, foreground kept
                    CellCase{"|23|12x", 1, {'x', 0x7C}},      //
                    CellCase{"|12|23x", 1, {'x', 0x7C}},      // order does not matter
                    CellCase{"|04a|08b", 2, {'b', 0x08}},     // codes take no cell
                    CellCase{"a||b", 2, {'|', 0x07}},         // a literal bar
                    CellCase{"a||b", 3, {'b', 0x07}},         //
                    CellCase{"|04||", 1, {'|', 0x04}},        // in the current colour
                    CellCase{"|||04x", 2, {'x', 0x04}},       // "||" first, then "|04"
                    CellCase{"|20 ", 1, {0x20, 0x47}},        // a written blank keeps its colour
                    CellCase{"░▒▓█", 4, {0xDB, 0x07}},        // one cell per character
                    CellCase{"─│┌═", 3, {0xDA, 0x07}},        //
                    CellCase{"☺♥•·", 4, {0xFA, 0x07}},        //
                    CellCase{"␀⌂\u00A0", 1, {0x00, 0x07}},    //
                    CellCase{"␀⌂\u00A0", 3, {0xFF, 0x07}}));  //

// Cells the source does not write are blanks with attribute 0x0F, which differs from the 0x07 that
// written text starts with. In the last case the codes after the 80th cell are accepted, because
// the length limit counts cells and codes take none.
INSTANTIATE_TEST_SUITE_P(
    Padding, OneLine,
    testing::Values(CellCase{"\n", 1, {0x20, 0x0F}},                       // an empty line
                    CellCase{"ab", 3, {0x20, 0x0F}},                       //
                    CellCase{"ab", 80, {0x20, 0x0F}},                      //
                    CellCase{"|04|18ab", 3, {0x20, 0x0F}},                 // whatever the colour
                    CellCase{"x|04", 2, {0x20, 0x0F}},                     //
                    CellCase{"ab\r\n", 3, {0x20, 0x0F}},                   // CR LF is no cell
                    CellCase{Repeat("█", 80), 80, {0xDB, 0x07}},           // exactly 80 cells
                    CellCase{Repeat("x", 80) + "|04|17", 80, {'x', 0x07}}  // codes after 80 cells
                    ));

TEST(TextArtColour, CarriesOnFromLineToLine) {
  const auto rows = ConvertTextArt("|04a\nb\n|18c\n\nd|07\ne\n", "art.txt");
  ASSERT_EQ(rows.size(), 6u);
  // |04 lasts through b. |18 adds background 2, giving 0x24 for c and still for d, and |07 after d
  // changes only the foreground, so e is 0x27. The empty line yields a padding cell and leaves the
  // current colour untouched.
  const std::vector<Cell> first_cells = {{'a', 0x04},  {'b', 0x04}, {'c', 0x24},
                                         {0x20, 0x0F}, {'d', 0x24}, {'e', 0x27}};
  // The size check above keeps first_cells[row] within bounds.
  for (std::size_t row = 0; row < rows.size(); ++row) {
    EXPECT_EQ(CellAt(rows[row], 1), first_cells[row]) << "row " << row + 1;
  }
}

TEST(TextArtRows, AreOneHundredAndSixtyBytes) {
  // Stops the build, before any test runs, if the row type changes size.
  static_assert(sizeof(TextArtRow) == 160);
  const auto rows = ConvertTextArt("|04a", "art.txt");
  ASSERT_EQ(rows.size(), 1u);
  std::vector<std::uint8_t> expected = {'a', 0x04};
  // Starts at 2 because 'a' is the first cell: its two bytes and 79 blank pairs make 160.
  for (int cell = 2; cell <= 80; ++cell) {
    expected.insert(expected.end(), {0x20, 0x0F});
  }
  // The row is copied into a vector so that both sides of the comparison have the same type.
  EXPECT_EQ(std::vector<std::uint8_t>(rows[0].begin(), rows[0].end()), expected);
}

struct RowCountCase {
  std::string source;
  std::size_t rows;
};

// Prints the total and not the source, which is 500 bytes in the longest case.
void PrintTo(const RowCountCase& row_case, std::ostream* out) {
  *out << row_case.rows << " rows";
}

class RowCount : public testing::TestWithParam<RowCountCase> {};

TEST_P(RowCount, IsOneRowPerLine) {
  EXPECT_EQ(ConvertTextArt(GetParam().source, "art.txt").size(), GetParam().rows);
}

// A line end closes the line before it, so "a" and "a\n" both give one row while "a\n\n" gives
// two. CR LF counts as a single line end. An empty source gives no rows, whereas a lone "\n" gives
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, RowCount,
    testing::Values(RowCountCase{"", 0}, RowCountCase{"\n", 1}, RowCountCase{"a", 1},
                    RowCountCase{"a\n", 1},  // a final line end starts no row
                    RowCountCase{"a\r\n", 1}, RowCountCase{"a\n\n", 2},
                    RowCountCase{"a\r\nb\r\n", 2}, RowCountCase{"a\nb", 2},
                    RowCountCase{Repeat("x\n", 250), 250},  // articles run past 100 rows
                    RowCountCase{Repeat("\r\n", 100), 100}));

struct ErrorCase {
  // Also supplies the test's name through TestName, so the cases need different texts.
  std::string what;
  std::string source;
  int line;
  // Can pass 80, because colour codes count here: two codes of three characters and 80 cells put
  // the 81st cell at column 87.
  int column;
  // A part that has to appear in the message, not the whole text.
  std::string message;
};

void PrintTo(const ErrorCase& error, std::ostream* out) {
  *out << error.what;
}

class SourceFault : public testing::TestWithParam<ErrorCase> {};

TEST_P(SourceFault, NamesFileLineAndColumn) {
  const ErrorCase& expected = GetParam();
  const auto error = ErrorOf([&] { ConvertTextArt(expected.source, "pics/art.txt"); });
  // Ends the test when nothing was thrown, because the lines below dereference the error.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->file(), "pics/art.txt");
  EXPECT_EQ(error->line(), expected.line);
  EXPECT_EQ(error->column(), expected.column);
  // Searching for a part lets a table row name just the code point or phrase it is about. The full
  // message is shown when the part is not found.
  EXPECT_NE(error->message().find(expected.message), std::string::npos) << error->message();
}

// Columns count characters: the multibyte characters before a fault are one
// column each, and so are the characters of colour codes.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceFault,
    testing::Values(
        ErrorCase{"euro sign", "ab€", 1, 3, "\"€\" (U+20AC) is not a code page 437 character"},
        ErrorCase{"after multibyte", "██\n░▒▓€", 2, 4, "U+20AC"},
        ErrorCase{"byte order mark", "\uFEFFab", 1, 1, "U+FEFF"},
        ErrorCase{"control character", "a\x01", 1, 2, "U+0001 is not"},
        // A C1 control (U+009B is a terminal's CSI) is named, never printed.
        ErrorCase{"C1 control character", "a\xC2\x9B", 1, 2, "U+009B is not"},
        ErrorCase{"escape in a colour code", "|\x1B[", 1, 1, "bad colour code \"|U+001B[\""},
        ErrorCase{"tab", "░\t░", 1, 2, "tab"},
        ErrorCase{"lone carriage return", "a\rb", 1, 2, "U+000D"},
        ErrorCase{"carriage return at the end", "a\r", 1, 2, "U+000D"},
        ErrorCase{"81 cells", Repeat("▓", 80) + "x", 1, 81, "longer than 80 cells"},
        ErrorCase{"81 cells after codes", "|04" + Repeat("█", 40) + "|17" + Repeat("█", 40) + "y",
                  1, 87, "longer than 80 cells"},
        ErrorCase{"81st cell a bar", Repeat("x", 80) + "||", 1, 81, "longer than 80 cells"},
        ErrorCase{"81 cells with bars", Repeat("x", 79) + "||z", 1, 82, "longer than 80 cells"},
        ErrorCase{"code 24", "░▒|24", 1, 3, "colour code |24 is out of range"},
        ErrorCase{"code 99", "\n|99x", 2, 1, "|99 is out of range"},
        ErrorCase{"digit and letter", "░|7x", 1, 2, "bad colour code \"|7x\""},
        ErrorCase{"letter first", "|x7", 1, 1, "bad colour code \"|x7\""},
        ErrorCase{"minus", "|-1", 1, 1, "bad colour code \"|-1\""},
        ErrorCase{"blank and digit", "| 7", 1, 1, "bad colour code \"| 7\""},
        ErrorCase{"hexadecimal", "|$F", 1, 1, "bad colour code \"|$F\""},
        ErrorCase{"bar and block", "|█1", 1, 1, "bad colour code \"|█1\""},
        ErrorCase{"one digit at the end", "ab|7", 1, 3, "bad colour code \"|7\""},
        ErrorCase{"one digit then bar", "|7|07", 1, 1, "bad colour code \"|7|\""},
        ErrorCase{"bar at the end", "ok\n█|", 2, 2, "a bar ends the line"},
        ErrorCase{"bar before CR LF", "█|\r\nx", 1, 2, "a bar ends the line"},
        ErrorCase{"bar after a literal bar", "|||", 1, 3, "a bar ends the line"},
        ErrorCase{"invalid byte", "é\xFFx", 1, 2, "invalid UTF-8"},
        ErrorCase{"stray continuation", "░░\x80", 1, 3, "invalid UTF-8"},
        ErrorCase{"truncated sequence", "a\xE2\x96", 1, 2, "invalid UTF-8"},
        ErrorCase{"truncated before ASCII", "a\xE2\x96z", 1, 2, "invalid UTF-8"},
        ErrorCase{"overlong slash", "\xC0\xAF", 1, 1, "invalid UTF-8"},
        ErrorCase{"overlong three bytes", "\xE0\x80\xAF", 1, 1, "invalid UTF-8"},
        ErrorCase{"surrogate", "\xED\xA0\x80", 1, 1, "invalid UTF-8"},
        ErrorCase{"past U+10FFFF", "\xF4\x90\x80\x80", 1, 1, "invalid UTF-8"},
        ErrorCase{"invalid inside a code", "|0\xFF", 1, 3, "invalid UTF-8"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return TestName(info.param.what); });

TEST(TextArtError, ReadsFileLineColumnMessage) {
  const auto error = ErrorOf([] { ConvertTextArt("ok\n|04ab\t", "pics/art.txt"); });
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->what(), "pics/art.txt:2:6: a tab is not a cell; use spaces");
}

TEST(TextArtFile, ConvertsLikeItsText) {
  // VEL3_TEXTART_FIXTURES has to expand to a string literal, as it is joined to the file name by
  // literal concatenation.
  const std::string path = VEL3_TEXTART_FIXTURES "/picture.txt";
  const auto rows = ConvertTextArtFile(path);
  // This and the cells below depend on the contents of picture.txt, so an edit to the picture can
  // call for a change here.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(CellAt(rows[0], 1), (Cell{0xDA, 0x08}));
  EXPECT_EQ(CellAt(rows[1], 3), (Cell{'v', 0x0F}));
  EXPECT_EQ(CellAt(rows[1], 6), (Cell{'m', 0x04}));
  EXPECT_EQ(CellAt(rows[2], 18), (Cell{'|', 0x04}));
}

TEST(TextArtFile, ThatIsMissingIsAnError) {
  const auto error = ErrorOf([] { ConvertTextArtFile("no/such/art.txt"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line(), 0);
  EXPECT_STREQ(error->what(), "no/such/art.txt: cannot read: No such file or directory");
}

}  // namespace
}  // namespace vel3::tools
