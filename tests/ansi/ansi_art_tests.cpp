/*
 * Runs short byte strings through ImportAnsi and checks the cell rows, the SAUCE record or the
 * error that comes back. Import turns a literal into bytes under a fixed file name, and CellAt
 * picks one cell out of the result by column and row, both counted from 1 as the cursor sequences
 * count them. The tests share no state, so each one builds its own picture and can run in any
 * order.
 */
#include "tools/ansi/ansi_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel3::tools {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

AnsiArt Import(const std::string& text) {
  return ImportAnsi(Bytes(text), "test.ans");
}

struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
  bool operator==(const Cell&) const = default;
};

// A row holds two bytes a cell, so column 5 is bytes 8 and 9. A row past the end throws from at()
// and fails the test; the column must lie within the row.
Cell CellAt(const AnsiArt& art, int column, int row) {
  const TextArtRow& cells = art.rows.at(static_cast<std::size_t>(row - 1));
  return {cells[(column - 1) * 2], cells[(column - 1) * 2 + 1]};
}

// A SAUCE record of 128 bytes counting `comment_lines` comment lines.
std::string Sauce(const std::string& title, int comment_lines) {
  std::string record = "SAUCE00" + title;
  record.resize(128, ' ');
  record[94] = 1;  // data type: character
  record[95] = 1;  // file type: ANSi
  record[96] = 80;
  record[97] = 0;
  record[104] = static_cast<char>(comment_lines);
  return record;
}

TEST(AnsiImport, ColoursBoldBackgroundAndBlink) {
  // ANSI and the attribute byte number colours differently: 31 (red) becomes 4, 44 (blue) becomes
  // 1 and 33 becomes 6, hence 16h. The 0 before 44 also drops the bold set for B.
  const AnsiArt art = Import("\x1b[31mA\x1b[1mB\x1b[0;44;33mC\x1b[5mD\x1b[0mE\x1b[7;32mF");
  EXPECT_EQ(CellAt(art, 1, 1), (Cell{'A', 0x04}));
  EXPECT_EQ(CellAt(art, 2, 1), (Cell{'B', 0x0C})) << "bold is bright";
  EXPECT_EQ(CellAt(art, 3, 1), (Cell{'C', 0x16})) << "brown on blue";
  EXPECT_EQ(CellAt(art, 4, 1), (Cell{'D', 0x96})) << "blink is bit 7";
  EXPECT_EQ(CellAt(art, 5, 1), (Cell{'E', 0x07}));
  EXPECT_EQ(CellAt(art, 6, 1), (Cell{'F', 0x20})) << "inverse: black on green";
  EXPECT_EQ(CellAt(art, 7, 1), (Cell{0x20, kAnsiBlankAttribute}));
}

TEST(AnsiImport, CursorMovesAndPositioning) {
  const AnsiArt art = Import("a\x1b[3Cb\x1b[3;10Hc\x1b[Ad\x1b[2De\x1b[s\x1b[5;1Hf\x1b[ug");
  EXPECT_EQ(CellAt(art, 1, 1).character, 'a');
  EXPECT_EQ(CellAt(art, 5, 1).character, 'b') << "three columns forward";
  EXPECT_EQ(CellAt(art, 10, 3).character, 'c');
  EXPECT_EQ(CellAt(art, 10, 2).character, 'e') << "d one row up, then two columns back";
  EXPECT_EQ(CellAt(art, 1, 5).character, 'f');
  EXPECT_EQ(CellAt(art, 11, 2).character, 'g') << "restored to the saved cursor, over the d";
  EXPECT_EQ(art.rows.size(), 5u);
}

TEST(AnsiImport, LineEndsTabsAndTheEndOfText) {
  // The literal is split after 1Ah because the "a" of "after" would otherwise be read as another
  // hex digit of the escape.
  const AnsiArt art = Import(
      "abc\rX\r\nline2\n\tT\r\n\x1a"
      "after the end");
  EXPECT_EQ(CellAt(art, 1, 1).character, 'X') << "CR without LF overwrites the line";
  EXPECT_EQ(CellAt(art, 2, 1).character, 'b');
  EXPECT_EQ(CellAt(art, 1, 2).character, 'l');
  EXPECT_EQ(CellAt(art, 9, 3).character, 'T') << "a tab goes to column 9";
  EXPECT_EQ(art.rows.size(), 3u) << "nothing after 1Ah is drawn";
}

TEST(AnsiImport, LongLinesWrapAndAFullLineTakesOneRow) {
  const AnsiArt wrapped = Import(std::string(85, 'x'));
  ASSERT_EQ(wrapped.rows.size(), 2u);
  EXPECT_EQ(CellAt(wrapped, 80, 1).character, 'x');
  EXPECT_EQ(CellAt(wrapped, 5, 2).character, 'x');
  EXPECT_EQ(CellAt(wrapped, 6, 2).character, 0x20);

  // The wrap has to wait for an 81st character: wrapping right after the 80th would let the CR LF
  // add an empty row and put b on row 3.
  const AnsiArt full = Import(std::string(80, 'a') + "\r\n" + "b");
  ASSERT_EQ(full.rows.size(), 2u);
  EXPECT_EQ(CellAt(full, 1, 2).character, 'b');
}

TEST(AnsiImport, TheSauceRecordAndItsCommentsStayOutOfTheContent) {
  // Comment lines are 64 bytes each without a line end: 13 + 51 and 6 + 58. The padding must be
  // gone from the imported strings.
  std::string comments = "COMNT";
  comments += std::string("first comment").append(51, ' ');
  comments += std::string("second").append(58, ' ');
  const AnsiArt art = Import("\x1b[1;36mhi\r\n\x1a" + comments + Sauce("Harbour lights", 2));
  ASSERT_TRUE(art.sauce.has_value());
  EXPECT_EQ(art.sauce->title, "Harbour lights");
  EXPECT_EQ(art.sauce->width_columns, 80);
  EXPECT_EQ(art.sauce->comments, (std::vector<std::string>{"first comment", "second"}));
  ASSERT_EQ(art.rows.size(), 1u);
  EXPECT_EQ(CellAt(art, 1, 1), (Cell{'h', 0x0B}));
  EXPECT_EQ(CellAt(art, 3, 1).character, 0x20);
}

TEST(AnsiImport, CodePage437BytesAndTerminalModesPassThrough) {
  const AnsiArt art = Import("\x1b[?7h\xdb\xb0\x01\x1b[2J\x1b[1;1H\xc4");
  EXPECT_EQ(CellAt(art, 1, 1).character, 0xC4) << "the clear started the picture afresh";
  EXPECT_EQ(CellAt(art, 2, 1).character, 0x20);
}

TEST(AnsiImport, BrokenSequencesNameTheLineAndColumn) {
  struct Case {
    std::string text;
    int line, column;
  };
  // The position is where the sequence's ESC stands, even when the text ends inside it: "abc" puts
  // that ESC in column 4.
  for (const Case& c :
       {Case{"ok\r\nab\x1bx", 2, 3}, Case{"abc\x1b[31", 1, 4}, Case{"\n\n\x1b[99999B", 3, 1}}) {
    try {
      Import(c.text);
      // Without this, an input that imports without an error would pass unnoticed.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const TextArtError& error) {
      EXPECT_EQ(error.file(), "test.ans");
      EXPECT_EQ(error.line(), c.line) << error.what();
      EXPECT_EQ(error.column(), c.column) << error.what();
    }
  }
}

}  // namespace
}  // namespace vel3::tools
