// The console's write rule, attribute, cursor and screen operations.

#include <string>

#include "machine/bios_data_area.h"
#include "platform/console.h"
#include "platform/pc.h"
#include "platform_test_machine.h"

namespace vel3::platform::testing {
namespace {

class ConsoleWriteTest : public PlatformTest {
 protected:
  // Stores the cells directly, without the console, so neither its cursor nor its attribute
  // changes. Rows and columns count from 1, and row 26 reaches the memory behind the visible page.
  void FillRow(int row, char character, std::uint8_t attribute) {
    for (int column = 1; column <= 80; ++column) {
      PutCell(column, row, Cell{static_cast<std::uint8_t>(character), attribute});
    }
  }
};

TEST_F(ConsoleWriteTest, BellRingsThroughTheBiosAndLeavesTheCursor) {
  Run([&] {
    MoveCursor(5, 3);
    WriteChar(0x07);
    EXPECT_EQ(machine_->bells_rung(), 1u);
    EXPECT_EQ(CursorColumn(), 5);
    EXPECT_EQ(CursorRow(), 3);
  });
  // The bell is an action only: no character may be stored where the cursor stands.
  EXPECT_EQ(CellAt(5, 3).character, ' ');
}

TEST_F(ConsoleWriteTest, BackspaceCarriageReturnAndLineFeedMoveTheCursor) {
  struct Case {
    int column, row;
    std::string text;
    int expected_column, expected_row;
  };
  // A backspace stops at column 1 and does not climb to the row above. A line feed keeps its
  // column, so only "\r\n" reaches the start of the next row.
  const Case cases[] = {
      {5, 3, "\b", 4, 3},  {1, 3, "\b", 1, 3},   {1, 3, "\b\b", 1, 3},
      {40, 3, "\r", 1, 3}, {40, 3, "\n", 40, 4}, {40, 16, "\r\n", 1, 17},
  };
  for (const Case& c : cases) {
    Run([&] {
      MoveCursor(c.column, c.row);
      WriteString(Str255(c.text));
      EXPECT_EQ(CursorColumn(), c.expected_column) << "from column " << c.column;
      EXPECT_EQ(CursorRow(), c.expected_row) << "from column " << c.column;
    });
  }
}

TEST_F(ConsoleWriteTest, EndLineOnRow16GoesToRow17AndChangesNoCell) {
  // Different letters and attributes in the two rows would show a scroll, or a row cleared on the
  // way.
  FillRow(16, 'p', 0x4E);
  FillRow(17, 'q', 0x2A);
  Run([&] {
    MoveCursor(33, 16);
    EndLine();
  });
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 17);
  EXPECT_EQ(RowText(16), std::string(80, 'p'));
  EXPECT_EQ(RowText(17), std::string(80, 'q'));
}

TEST_F(ConsoleWriteTest, CharactersLandAtTheCursorInTheCurrentAttribute) {
  Run([&] {
    MoveCursor(10, 5);
    SetTextColor(14);
    SetTextBackground(1);
    WriteString("ab\x01");
  });
  // The background goes into the high four bits and the colour into the low four: 1 * 16 + 14 is
  // 0x1E.
  EXPECT_EQ(CellAt(10, 5), (Cell{'a', 0x1E}));
  EXPECT_EQ(CellAt(11, 5), (Cell{'b', 0x1E}));
  // Control codes without a meaning of their own are stored like any byte.
  EXPECT_EQ(CellAt(12, 5), (Cell{0x01, 0x1E}));
  EXPECT_EQ(CursorColumn(), 13);
}

TEST_F(ConsoleWriteTest, ACharacterInColumn80WrapsToTheNextRow) {
  Run([&] {
    MoveCursor(80, 3);
    WriteChar('a');
    // The cursor wraps as soon as column 80 is written, not when the next character comes.
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 4);
    WriteChar('b');
  });
  EXPECT_EQ(CellAt(80, 3).character, 'a');
  EXPECT_EQ(CellAt(1, 4).character, 'b');
  EXPECT_EQ(CursorColumn(), 2);
}

TEST_F(ConsoleWriteTest, ThirtyCharactersFromColumn59RunOnIntoTheNextRow) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123";
  Run([&] {
    MoveCursor(59, 7);
    WriteString(Str255(text));
  });
  // Columns 59 to 80 take 22 characters, and the other 8 fill columns 1 to 8 of row 8, which
  // leaves the cursor in column 9.
  EXPECT_EQ(RowText(7, 59, 22), text.substr(0, 22));
  EXPECT_EQ(RowText(8, 1, 8), text.substr(22));
  EXPECT_EQ(CursorColumn(), 9);
  EXPECT_EQ(CursorRow(), 8);
}

TEST_F(ConsoleWriteTest, LineFeedOnRow25ScrollsWithABlankRowInTheCurrentAttribute) {
  for (int row = 1; row <= 25; ++row)
    FillRow(row, static_cast<char>('A' + row - 1), 0x07);
  Run([&] {
    SetTextBackground(4);
    MoveCursor(10, 25);
    WriteChar('\n');
    EXPECT_EQ(CursorColumn(), 10);
    EXPECT_EQ(CursorRow(), 25);
  });
  EXPECT_EQ(RowText(1), std::string(80, 'B'));
  EXPECT_EQ(RowText(24), std::string(80, 'Y'));
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  // Background 4 over the colour 7 the run started with gives 0x47. Only the new row takes it; the
  // rows that moved up keep their 0x07.
  EXPECT_EQ(CellAt(1, 25).attribute, 0x47);
  EXPECT_EQ(CellAt(1, 24).attribute, 0x07);
}

TEST_F(ConsoleWriteTest, ACharacterInColumn80OfRow25ScrollsTheScreen) {
  FillRow(25, 'z', 0x07);
  FillRow(2, 'b', 0x07);
  Run([&] {
    MoveCursor(80, 25);
    WriteChar('x');
  });
  // The character is stored first and the scroll follows from the wrap, so the 'x' has moved up to
  // row 24 along with the 79 letters left of it.
  EXPECT_EQ(RowText(24, 1, 79), std::string(79, 'z'));
  EXPECT_EQ(CellAt(80, 24).character, 'x');
  EXPECT_EQ(RowText(1), std::string(80, 'b'));
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 25);
}

TEST_F(ConsoleWriteTest, ALineFeedBelowTheWindowScrollsAndComesBackToRow25) {
  FillRow(2, 'b', 0x07);
  Run([&] {
    // GotoCell allows rows down to 28.
    BiosSetCursorPosition(0, 27, 4);
    // The BIOS counts from 0, so this is column 5 of row 28.
    WriteChar('x');
    WriteChar('\n');
    EXPECT_EQ(CursorColumn(), 6);
    EXPECT_EQ(CursorRow(), 25);
  });
  // The scroll moves rows 1 to 25 alone: row 2 has come up to row 1, but the character below the
  // window stays where it was written.
  EXPECT_EQ(CellAt(5, 28).character, 'x');
  EXPECT_EQ(RowText(1), std::string(80, 'b'));
}

TEST_F(ConsoleWriteTest, WritesLandInPage0WhileAnotherPageIsShown) {
  // Page 1 begins at offset 4096.
  machine_->write8(0xB8000 + 4096, 'p');
  Run([&] {
    BiosSelectPage(1);
    MoveCursor(1, 1);
    WriteString("hi");
  });
  EXPECT_EQ(RowText(1, 1, 2), "hi");
  // The shown page must be untouched; the text went to the same cell of page 0.
  EXPECT_EQ(machine_->read8(0xB8000 + 4096), 'p');
}

TEST_F(ConsoleWriteTest, StartupAttributeComesFromTheCellUnderTheCursor) {
  PutCell(1, 1, Cell{'x', 0x1F});
  Run([&] {
    EXPECT_EQ(StartupAttribute(), 0x1F);
    EXPECT_EQ(CurrentAttribute(), 0x1F);
    // Replaces the low four bits of the attribute found at the start, so 0x1F becomes 0x17 and the
    // background is kept.
    SetTextColor(7);
    WriteChar('a');
  });
  EXPECT_EQ(CellAt(1, 1), (Cell{'a', 0x17}));
}

TEST_F(ConsoleWriteTest, StartupAttributeDropsTheBlinkBit) {
  // Counted from 0 here and from 1 by PutCell: row 4, column 9 is the cell at column 10, row 5.
  machine_->bios_set_cursor_position(0, 4, 9);
  PutCell(10, 5, Cell{'x', 0x9F});
  // 0x9F without its top bit is 0x1F.
  Run([&] { EXPECT_EQ(StartupAttribute(), 0x1F); });
}

TEST_F(ConsoleWriteTest, StartupSetsMode3OnlyFromAModeThatIsNoTextMode) {
  struct Case {
    std::uint8_t mode_before, mode_after;
  };
  for (const Case c : {Case{0x13, 3}, Case{0x12, 3}, Case{7, 7}, Case{2, 2}, Case{0, 0}}) {
    // Each case starts from a fresh machine, so a mode set by the case before it cannot help this
    // one to pass.
    machine_->reset();
    machine_->bios_data_area().write8(kBiosVideoMode, c.mode_before);
    // An empty program is enough, since the mode is settled by the start-up itself.
    Run([] {});
    EXPECT_EQ(machine_->bios_data_area().read8(kBiosVideoMode), c.mode_after)
        << "from mode " << int(c.mode_before);
  }
}

TEST_F(ConsoleWriteTest, TextColorAndBackgroundChangeTheirOwnBits) {
  struct Case {
    std::uint8_t start;
    bool background;
    std::uint8_t value;
    std::uint8_t expected;
  };
  // A colour from 16 up sets the blink bit and keeps its low four bits: 20 is 16 + 4 and gives
  // 0x84. A background keeps three bits, so 9 counts as 1 and cannot reach the blink bit. The half
  // that a call does not set stays as it was.
  const Case cases[] = {
      {0x1F, false, 7, 0x17}, {0x07, false, 20, 0x84}, {0x17, false, 31, 0x9F},
      {0x07, true, 9, 0x17},  {0x74, true, 6, 0x64},   {0x7F, true, 0, 0x0F},
  };
  for (const Case& c : cases) {
    PutCell(1, 1, Cell{' ', c.start});
    Run([&] {
      c.background ? SetTextBackground(c.value) : SetTextColor(c.value);
      EXPECT_EQ(CurrentAttribute(), c.expected)
          << "from " << int(c.start) << (c.background ? " background " : " colour ")
          << int(c.value);
    });
  }
}

TEST_F(ConsoleWriteTest, BlinkFollowsTheLastTextColorAndSurvivesABackground) {
  Run([&] {
    SetTextColor(20);
    EXPECT_EQ(CurrentAttribute(), 0x84);
    SetTextBackground(6);
    // Only bits 4 to 6 change: blink 0x80, background 0x60 and colour 4 make 0xE4.
    EXPECT_EQ(CurrentAttribute(), 0xE4);
    SetTextColor(7);
    // 7 is below 16, so setting it takes the blink bit away and leaves the background at 6.
    EXPECT_EQ(CurrentAttribute(), 0x67);
  });
}

TEST_F(ConsoleWriteTest, MoveCursorOutsideTheScreenChangesNothing) {
  Run([&] {
    MoveCursor(7, 9);
    // A move is refused whole, not cut to the edge: column 81 in row 1 must not even change the
    // row. The far corner 80, 25 is the last position allowed.
    for (const auto& [column, row] : {std::pair{81, 1}, {1, 0}, {0, 5}, {5, 26}, {-1, -1}}) {
      MoveCursor(column, row);
      EXPECT_EQ(CursorColumn(), 7) << column << "," << row;
      EXPECT_EQ(CursorRow(), 9) << column << "," << row;
    }
    MoveCursor(80, 25);
    EXPECT_EQ(CursorColumn(), 80);
    EXPECT_EQ(CursorRow(), 25);
  });
}

TEST_F(ConsoleWriteTest, ClearScreenFillsWithBlanksInTheCurrentAttribute) {
  FillRow(12, 'q', 0x4E);
  // Row 26 starts at byte 4000, straight after the 25 rows of 160 bytes, so a clear that ran one
  // cell too far would hit it.
  FillRow(26, 'r', 0x4E);
  Run([&] {
    MoveCursor(30, 12);
    SetTextBackground(1);
    ClearScreen();
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
  });
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(CellAt(column, row), (Cell{' ', 0x17})) << column << "," << row;
    }
  }
  // Memory after page 0 is left alone.
  EXPECT_EQ(CellAt(1, 26), (Cell{'r', 0x4E}));
}

TEST_F(ConsoleWriteTest, SetTextModeBringsBackTheStartupAttribute) {
  PutCell(1, 1, Cell{' ', 0x1E});
  Run([&] {
    SetTextColor(4);
    SetTextMode(3);
    // The colour call had made it 0x14. Setting the mode returns to the attribute taken from the
    // cell at the start, not to a fixed one.
    EXPECT_EQ(CurrentAttribute(), 0x1E);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
  });
}

TEST_F(ConsoleWriteTest, WriteIntegerWritesDecimalWithoutBlanks) {
  struct Case {
    std::int16_t value;
    std::string text;
  };
  // -32768 has no positive counterpart in 16 bits, so a conversion that negates first within that
  // type would fail on it.
  for (const Case& c : {Case{0, "0"}, Case{42, "42"}, Case{-7, "-7"}, Case{32767, "32767"},
                        Case{-32768, "-32768"}}) {
    Run([&] {
      MoveCursor(1, 1);
      WriteInteger(c.value);
      // The cursor ends right behind the last digit, which shows that no blank was written after
      // the number.
      EXPECT_EQ(CursorColumn(), 1 + static_cast<int>(c.text.size()));
    });
    EXPECT_EQ(RowText(1, 1, static_cast<int>(c.text.size())), c.text);
  }
}

TEST_F(ConsoleWriteTest, WriteRealRoundsHalvesAwayFromZeroAndAlignsRight) {
  struct Case {
    double value;
    int width, decimals;
    std::string text;
  };
  // The width is a minimum: 1000 in width 3 still prints all four digits, and width 0 adds no
  // blanks. Halves such as 12.5, 62.5 and 0.125 are exact in binary and would become 12, 62 and
  // 0.12 if rounded to even, so they tell the two rules apart. A negative value keeps its sign
  // even when it rounds to zero, as -0.4 does.
  const Case cases[] = {
      {99.5, 3, 0, "100"},   {100.4, 3, 0, "100"},      {1000, 3, 0, "1000"},
      {12.5, 3, 0, " 13"},   {6.25, 3, 0, "  6"},       {0.4, 3, 0, "  0"},
      {0.5, 3, 0, "  1"},    {62.5, 3, 0, " 63"},       {16, 3, 0, " 16"},
      {-0.5, 3, 0, " -1"},   {-2.5, 3, 0, " -3"},       {-12.5, 3, 0, "-13"},
      {-100, 3, 0, "-100"},  {-0.4, 3, 0, " -0"},       {0, 3, 0, "  0"},
      {7, 0, 0, "7"},        {3.14159, 6, 2, "  3.14"}, {0.125, 5, 2, " 0.13"},
      {-0.05, 0, 1, "-0.1"},
  };
  for (const Case& c : cases) {
    Run([&] {
      MoveCursor(1, 1);
      WriteReal(c.value, c.width, c.decimals);
      EXPECT_EQ(CursorColumn(), 1 + static_cast<int>(c.text.size())) << c.value;
    });
    EXPECT_EQ(RowText(1, 1, static_cast<int>(c.text.size())), c.text) << c.value;
  }
}

}  // namespace
}  // namespace vel3::platform::testing
