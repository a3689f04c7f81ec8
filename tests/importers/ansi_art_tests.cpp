/*
 * Feeds short ANSI texts to the importer and checks the bytes left in single cells, the number of
 * rows, and what is reported beside the picture, such as the SAUCE record and the count of colour
 * sequences. Import turns a string into bytes and runs ImportAnsi with its default handling of
 * wide art, and CellAt reads one cell back. Sauce builds the record that some tests put behind a
 * 1Ah byte. The tests share no state, so their order does not matter.
 */
#include "tools/importers/ansi_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel3::tools {
namespace {

// The braces pick the iterator-range constructor, so bytes above 7Fh and zero bytes inside a SAUCE
// record arrive unchanged.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

ImportedArt Import(const std::string& text) {
  return ImportAnsi(Bytes(text), "test.ans");
}

struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
  bool operator==(const Cell&) const = default;
};

// Column and row count from 1, as ANSI cursor positions do: column 10 of row 2 is bytes 18 and 19
// of rows[1]. A missing row throws from at() and fails the test; the column must be 1 to 80.
Cell CellAt(const ImportedArt& art, int column, int row) {
  const TextArtRow& cells = art.rows.at(static_cast<std::size_t>(row - 1));
  return {cells[(column - 1) * 2], cells[(column - 1) * 2 + 1]};
}

// A SAUCE record of 128 bytes counting `comment_lines` comment lines.
std::string Sauce(const std::string& title, int comment_lines, std::uint8_t flags = 0,
                  int width = 80) {
  // The resize pads with spaces, so each numeric field a test relies on has to be set after it.
  // Width is stored low byte first: 132 becomes 84h, 00h.
  std::string record = "SAUCE00" + title;
  record.resize(128, ' ');
  record[94] = 1;  // data type: character
  record[95] = 1;  // file type: ANSi
  record[96] = static_cast<char>(width & 0xFF);
  record[97] = static_cast<char>(width >> 8);
  // Without this the padding would stay here, and a space (20h) would count 32 comment lines.
  record[104] = static_cast<char>(comment_lines);
  record[105] = static_cast<char>(flags);
  return record;
}

TEST(AnsiImport, ColoursBoldBackgroundAndBlink) {
  // ANSI numbers red 1 and blue 4, while the attribute byte has blue 1 and red 4, so 31 gives 04h,
  // and 44 with 33 gives 10h + 06h = 16h. The resets before C and E keep the bold and the blink
  // from carrying on into them.
  const ImportedArt art = Import("\x1b[31mA\x1b[1mB\x1b[0;44;33mC\x1b[5mD\x1b[0mE\x1b[7;32mF");
  EXPECT_EQ(CellAt(art, 1, 1), (Cell{'A', 0x04}));
  EXPECT_EQ(CellAt(art, 2, 1), (Cell{'B', 0x0C})) << "bold is bright";
  EXPECT_EQ(CellAt(art, 3, 1), (Cell{'C', 0x16})) << "brown on blue";
  EXPECT_EQ(CellAt(art, 4, 1), (Cell{'D', 0x96})) << "blink is bit 7";
  EXPECT_EQ(CellAt(art, 5, 1), (Cell{'E', 0x07}));
  EXPECT_EQ(CellAt(art, 6, 1), (Cell{'F', 0x20})) << "inverse: black on green";
  EXPECT_EQ(CellAt(art, 7, 1), (Cell{0x20, kAnsiBlankAttribute}));
}

TEST(AnsiImport, CursorMovesAndPositioning) {
  // After c the cursor is in column 11 of row 3. One row up, d goes to column 11 of row 2 and
  // leaves the cursor in column 12; two back puts e in column 10. The save then holds column 11,
  // where g replaces d.
  const ImportedArt art = Import("a\x1b[3Cb\x1b[3;10Hc\x1b[Ad\x1b[2De\x1b[s\x1b[5;1Hf\x1b[ug");
  EXPECT_EQ(CellAt(art, 1, 1).character, 'a');
  EXPECT_EQ(CellAt(art, 5, 1).character, 'b') << "three columns forward";
  EXPECT_EQ(CellAt(art, 10, 3).character, 'c');
  EXPECT_EQ(CellAt(art, 10, 2).character, 'e') << "d one row up, then two columns back";
  EXPECT_EQ(CellAt(art, 1, 5).character, 'f');
  EXPECT_EQ(CellAt(art, 11, 2).character, 'g') << "restored to the saved cursor, over the d";
  EXPECT_EQ(art.rows.size(), 5u);
}

TEST(AnsiImport, LineEndsTabsAndTheEndOfText) {
  // The literal is split behind \x1a because the a and f of "after" would otherwise be read as
  // more hex digits of the escape.
  const ImportedArt art = Import(
      "abc\rX\r\nline2\n\tT\r\n\x1a"
      "after the end");
  EXPECT_EQ(CellAt(art, 1, 1).character, 'X') << "CR without LF overwrites the line";
  EXPECT_EQ(CellAt(art, 2, 1).character, 'b');
  EXPECT_EQ(CellAt(art, 1, 2).character, 'l');
  EXPECT_EQ(CellAt(art, 9, 3).character, 'T') << "a tab goes to column 9";
  EXPECT_EQ(art.rows.size(), 3u) << "nothing after 1Ah is drawn";
}

TEST(AnsiImport, LongLinesWrapAndAFullLineThenCrLfLeavesAnEmptyRow) {
  const ImportedArt wrapped = Import(std::string(85, 'x'));
  ASSERT_EQ(wrapped.rows.size(), 2u);
  EXPECT_EQ(CellAt(wrapped, 80, 1).character, 'x');
  EXPECT_EQ(CellAt(wrapped, 5, 2).character, 'x');
  EXPECT_EQ(CellAt(wrapped, 6, 2).character, 0x20);

  // The cursor wraps as the 80th character is written, so the CR LF after it
  // ends the next, empty row, as under ANSI.SYS.
  const ImportedArt full = Import(std::string(80, 'a') + "\r\n" + "b");
  ASSERT_EQ(full.rows.size(), 3u);
  EXPECT_EQ(CellAt(full, 1, 2).character, 0x20);
  EXPECT_EQ(CellAt(full, 1, 3).character, 'b');

  // The wrap puts the cursor on row 3 and the CR LF on row 4, but nothing is drawn there, so the
  // count stops at the row of a's.
  const ImportedArt last = Import("top\r\n" + std::string(80, 'a') + "\r\n");
  EXPECT_EQ(last.rows.size(), 2u) << "the wrap alone makes no row";
}

// Where the character after a cursor-forward lands, (column, row).
TEST(AnsiImport, CursorForwardCarriesOnToTheNextRowAtTheMargin) {
  struct Case {
    const char* name;
    std::string text;
    int column, row;
  };
  // Reaching column 81 moves the cursor to column 1 of the next row, and the rest of the count is
  // dropped: 85 forward lands where 80 does. The move takes effect at once, so a following
  // cursor-back finds itself at column 1 and stays, and a following CR LF ends row 2 and puts X on
  // row 3.
  for (const Case& c : {
           Case{"within the row", "\x1b[10CX", 11, 1},
           Case{"to the last column", "\x1b[79CX", 80, 1},
           Case{"onto the margin", "\x1b[80CX", 1, 2},
           Case{"past the margin", "\x1b[85CX\r\n", 1, 2},
           Case{"from the middle past the margin", "abc\x1b[200CX", 1, 2},
           Case{"to the margin then back", "\x1b[80C\x1b[3DX", 1, 2},
           Case{"then CR LF", "\x1b[80C\r\nX", 1, 3},
       }) {
    const ImportedArt art = Import(c.text);
    // X is the last thing drawn, so its row is also the row count; the CR LF behind it in one case
    // adds none.
    ASSERT_EQ(art.rows.size(), static_cast<std::size_t>(c.row)) << c.name;
    EXPECT_EQ(CellAt(art, c.column, c.row).character, 'X') << c.name;
  }
}

TEST(AnsiImport, ColoursBeyondTheSixteenTakeTheNearestTextColour) {
  struct Case {
    const char* name;
    std::string text;
    std::uint8_t attribute;
  };
  // In the sequences ending in t, a first number of 1 sets the foreground and 0 the background.
  // Cube colour 21 is 0,0,255: it differs from blue 0,0,170 by 85 in one channel, but from light
  // blue 85,85,255 by 85 in two, so blue wins. Grey 250 is 188 in each channel, nearest to 170. In
  // the broken 38;7;1 the 7 and the 1 must not act as inverse and bold, which would change 07h.
  for (const Case& c : {
           Case{"an exact foreground", "\x1b[1;255;85;85tX", 0x0C},
           Case{"an exact background", "\x1b[0;0;0;170tX", 0x17},
           Case{"near white on near black", "\x1b[1;250;250;245t\x1b[0;8;4;0tX", 0x0F},
           Case{"orange is brown", "\x1b[1;190;90;10tX", 0x06},
           Case{"an SGR colour replaces it", "\x1b[1;255;255;255t\x1b[32mX", 0x02},
           Case{"a reset ends it", "\x1b[0;170;0;0t\x1b[0mX", 0x07},
           Case{"inverse swaps it", "\x1b[1;0;170;0t\x1b[7mX", 0x20},
           Case{"other kinds are passed over", "\x1b[2;1;2;3tX", 0x07},
           Case{"an SGR 24-bit foreground", "\x1b[38;2;255;85;85mX", 0x0C},
           Case{"an SGR 24-bit background", "\x1b[48;2;0;0;170mX", 0x17},
           Case{"its numbers are no colours of their own", "\x1b[38;2;41;41;41mX", 0x00},
           Case{"a 256-colour of the sixteen", "\x1b[38;5;9mX", 0x0C},
           Case{"a 256-colour of the cube", "\x1b[48;5;21mX", 0x17},
           Case{"a 256-colour grey", "\x1b[38;5;250mX", 0x07},
           Case{"colours after it still count", "\x1b[38;2;0;0;0;44mX", 0x10},
           Case{"a broken one is passed over", "\x1b[38;7;1mX", 0x07},
       }) {
    EXPECT_EQ(CellAt(Import(c.text), 1, 1).attribute, c.attribute) << c.name;
  }
  // Sequences are counted as they are read, whether or not a character is drawn in their colour;
  // an SGR that sets both foreground and background counts twice.
  EXPECT_EQ(Import("\x1b[1;1;2;3t\x1b[0;4;5;6tX\x1b[31m").true_colour_sequences, 2);
  EXPECT_EQ(Import("\x1b[38;2;1;2;3;48;5;7mX").true_colour_sequences, 2);
  EXPECT_EQ(Import("\x1b[31mX").true_colour_sequences, 0);
}

TEST(AnsiImport, BrightBackgroundsAreAttributeBitSevenAndSaidSo) {
  struct Case {
    const char* name;
    std::string text;
    std::uint8_t attribute;
    bool bright_backgrounds;
  };
  const std::string ice = Sauce("", 0, 0x01);
  // Red background 40h, bit 7 and grey 07h make C7h with or without the iCE flag. What differs is
  // the report: bright_backgrounds is set when blink comes with the flag or when a colour itself
  // asks for a bright background, and the flag on its own sets nothing.
  for (const Case& c : {
           Case{"blink without iCE colours", "\x1b[5;41mX", 0xC7, false},
           Case{"blink with iCE colours", "\x1b[5;41mX\x1a" + ice, 0xC7, true},
           Case{"an aixterm bright background", "\x1b[101mX", 0xC7, true},
           Case{"a 24-bit bright background", "\x1b[0;255;255;85tX", 0xE7, true},
           Case{"the iCE flag alone", "X\x1a" + ice, 0x07, false},
       }) {
    const ImportedArt art = Import(c.text);
    EXPECT_EQ(CellAt(art, 1, 1).attribute, c.attribute) << c.name;
    EXPECT_EQ(art.bright_backgrounds, c.bright_backgrounds) << c.name;
  }
}

TEST(AnsiImport, ArtWiderThanTheScreenIsRefusedOrCroppedToItsLeftColumns) {
  const std::string wide_row = std::string(80, 'L') + std::string(52, 'R');
  // No line ends are needed: each wide row fills 132 columns and wraps. Moving 131 forward puts
  // the ! in column 132 of row 3, so cropping keeps that row but leaves its 80 columns blank.
  const std::string text = wide_row + wide_row + "\x1b[131C!\x1a" + Sauce("", 0, 0, 132);

  const ImportedArt cropped = ImportAnsi(Bytes(text), "wide.ans", WideArt::kCrop);
  EXPECT_EQ(cropped.width_columns, 132);
  ASSERT_EQ(cropped.rows.size(), 3u) << "rows wrap at 132 columns, not at 80";
  EXPECT_EQ(CellAt(cropped, 80, 1).character, 'L');
  EXPECT_EQ(CellAt(cropped, 1, 2).character, 'L');
  EXPECT_EQ(CellAt(cropped, 1, 3).character, 0x20) << "the ! stands in column 132";

  // Without a third argument wide art is refused, and the message has to give both the width and
  // the setting that lets it through.
  try {
    ImportAnsi(Bytes(text), "wide.ans");
    ADD_FAILURE() << "a 132-column file imported";
  } catch (const TextArtError& error) {
    EXPECT_EQ(error.file(), "wide.ans");
    EXPECT_NE(error.message().find("132 columns wide"), std::string::npos) << error.what();
    EXPECT_NE(error.message().find("crop = true"), std::string::npos) << error.what();
  }

  // A long line does not make art wide: with a recorded width of 80 the 85 characters wrap into
  // two rows.
  const std::string narrow = std::string(85, 'x') + "\x1a" + Sauce("", 0, 0, 80);
  EXPECT_EQ(ImportAnsi(Bytes(narrow), "narrow.ans").rows.size(), 2u);
}

TEST(AnsiImport, TheSauceRecordAndItsCommentsStayOutOfTheContent) {
  // A comment block is the word COMNT and then 64 bytes for each line, here 13 + 51 and 6 + 58,
  // directly before the record. The count of 2 passed to Sauce has to match it. The padding is
  // gone from the comments read back.
  std::string comments = "COMNT";
  comments += std::string("first comment").append(51, ' ');
  comments += std::string("second").append(58, ' ');
  const ImportedArt art = Import("\x1b[1;36mhi\r\n\x1a" + comments + Sauce("Harbour lights", 2));
  ASSERT_TRUE(art.sauce.has_value());
  EXPECT_EQ(art.sauce->title, "Harbour lights");
  EXPECT_EQ(art.sauce->width_columns, 80);
  EXPECT_FALSE(art.sauce->ice_colours());
  EXPECT_EQ(art.sauce->comments, (std::vector<std::string>{"first comment", "second"}));
  ASSERT_EQ(art.rows.size(), 1u);
  EXPECT_EQ(CellAt(art, 1, 1), (Cell{'h', 0x0B}));
  EXPECT_EQ(CellAt(art, 3, 1).character, 0x20);
}

TEST(AnsiImport, CodePage437BytesAndTerminalModesPassThrough) {
  // The mode sequence ?7h draws nothing. Three characters are drawn and then cleared, so a blank
  // second cell shows that the clear really emptied the picture.
  const ImportedArt art = Import("\x1b[?7h\xdb\xb0\x01\x1b[2J\x1b[1;1H\xc4");
  EXPECT_EQ(CellAt(art, 1, 1).character, 0xC4) << "the clear started the picture afresh";
  EXPECT_EQ(CellAt(art, 2, 1).character, 0x20);
}

TEST(AnsiImport, BrokenSequencesNameTheLineAndColumn) {
  struct Case {
    std::string text;
    int line, column;
  };
  for (const Case& c :
       {Case{"ok\r\nab\x1bx", 2, 3}, Case{"abc\x1b[31", 1, 4}, Case{"\n\n\x1b[99999B", 3, 1}}) {
    try {
      Import(c.text);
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
