/*
 * Checks how rows of character and attribute bytes are read back as plain text. A helper lays out
 * one row of cells, and a parameterised test passes such rows to RowText and compares the words.
 * Two further tests cover cells whose foreground matches their background, and a whole screen
 * given to ScreenLines, which reports row number, attribute and text.
 */
#include "machine/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel3::machine {
namespace {

// A row of cells in light grey on black, `codes` from column 1.
std::vector<std::uint8_t> Row(std::string_view codes, std::uint8_t attribute = 0x07) {
  // Two bytes per cell, code first and attribute second: column 5 occupies bytes 10 and 11.
  std::vector<std::uint8_t> cells(2 * kScreenTextColumns);
  for (std::size_t column = 0; column < kScreenTextColumns; ++column) {
    // Columns past the end of `codes` become spaces, and codes past the last column are dropped.
    cells[2 * column] = column < codes.size() ? static_cast<std::uint8_t>(codes[column]) : ' ';
    cells[2 * column + 1] = attribute;
  }
  return cells;
}

struct RowCase {
  const char* name;
  // Raw screen codes, one byte per column: code 82h is expected back as é in `text`.
  std::string_view cells;
  std::string text;
};

class RowTextCases : public testing::TestWithParam<RowCase> {};

TEST_P(RowTextCases, ReadsTheWordsOfTheRow) {
  EXPECT_EQ(RowText(Row(GetParam().cells)), GetParam().text);
}

// Case names become part of the test names, so they must be unique and hold just letters, digits
// and underscores. The literal with \xE1 is split because the hex escape would otherwise take in
// the following e.
INSTANTIATE_TEST_SUITE_P(
    ScreenText, RowTextCases,
    testing::Values(RowCase{"MenuLabel", "   //  art-icles  /.", "art-icles"},
                    RowCase{"NeighbourLine", "  /11/..kilnborn flames", "11 kilnborn flames"},
                    RowCase{"CurrentLine", "  \\3\\.\\the editorial\\", "3 the editorial"},
                    RowCase{"DigitsForLetters", "wr1t1ng intr0-duction f1;help",
                            "wr1t1ng intr0-duction f1;help"},
                    RowCase{"SentencePunctuation", "(so) don't, they said: \"find..\" it?",
                            "(so) don't, they said: \"find..\" it?"},
                    RowCase{"RulesOfMarks", "-=-=-=-  .....  ~~~ :: the end", "the end"},
                    RowCase{"SlashBetweenWords", "and/or", "and/or"},
                    RowCase{"BoxAndBlocks", "\xC9\xCD\xCD\xBB \xDB\xB1 word \xBA", "word"},
                    RowCase{"SymbolGlyphs", "\x03\x01 hello \x10", "hello"},
                    RowCase{"LettersBeyondAscii",
                            "caf\x82 stra\xE1"
                            "e",
                            "café straße"},
                    RowCase{"BlankRow", "", ""}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(ScreenText, CellsInTheirOwnBackgroundColourAreLeftOut) {
  std::vector<std::uint8_t> row = Row("seen hidden");
  // "seen" and a space fill columns 0 to 4, so "hidden" lies in columns 5 to 10.
  for (std::size_t column = 5; column < 11; ++column)
    row[2 * column + 1] = 0x44;  // red on red
  EXPECT_EQ(RowText(row), "seen");
  // With blink enabled bit 7 blinks: red on red still, and still hidden.
  for (std::size_t column = 5; column < 11; ++column)
    row[2 * column + 1] = 0xC4;
  EXPECT_EQ(RowText(row), "seen");
  // With blink disabled bit 7 belongs to the background: C4h is colour 4 on colour 12, so the word
  // shows.
  EXPECT_EQ(RowText(row, AttributeBlink::kDisabled), "seen hidden");
}

TEST(ScreenText, ScreenLinesAreTheRowsThatHoldWordsInOrder) {
  std::vector<std::uint8_t> cells;
  for (int row = 0; row < kScreenTextRows; ++row) {
    // The filler rows hold line glyphs rather than blanks, and must yield no entry either.
    const std::vector<std::uint8_t> line = row == 2    ? Row("first words")
                                           : row == 20 ? Row("\xB0\xB1 last \xB2")
                                                       : Row("\xC4\xC4\xC4");
    cells.insert(cells.end(), line.begin(), line.end());
  }
  EXPECT_EQ(ScreenLines(cells),
            (std::vector<ScreenLine>{{2, 0x07, "first words"}, {20, 0x07, "last"}}));

  // One flag per cell, row after row; marking columns 0 to 4 of row 2 removes "first".
  std::array<bool, kScreenTextCells> left_out{};
  for (int column = 0; column < 5; ++column)
    left_out[2 * kScreenTextColumns + column] = true;
  EXPECT_EQ(ScreenLines(cells, AttributeBlink::kEnabled, &left_out),
            (std::vector<ScreenLine>{{2, 0x07, "words"}, {20, 0x07, "last"}}));
}

}  // namespace
}  // namespace vel3::machine
