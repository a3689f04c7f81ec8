// The terminal's picture of the adapter: the cells and colours taken from the
// adapter, and the sequences that paint them, read back by a small terminal.

#include <gtest/gtest.h>

#include <string>

#include "frontends/headless/headless_front_end.h"
#include "frontends/terminal/terminal_charset.h"
#include "frontends/terminal/terminal_painter.h"
#include "frontends/terminal/terminal_screen.h"
#include "machine/adapter_font.h"
#include "machine/cp437.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "terminal_interpreter.h"

namespace vel3::frontends {
namespace {

using testing::TerminalInterpreter;

// Colour text memory starts here. A cell takes two bytes, the character at the even address and
// its attribute at the odd one after it.
constexpr std::uint32_t kTextMemory = 0xB8000;

class TerminalScreenTest : public ::testing::Test {
 protected:
  void put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    // A row is 80 cells of two bytes, hence 160. Row 12, column 79 lies at 12 * 160 + 158 = 2078,
    // which is B881Eh. Rows past 24 are allowed and lie below the unscrolled screen.
    const std::uint32_t address = kTextMemory + static_cast<std::uint32_t>(row * 160 + column * 2);
    machine_.write8(address, character);
    machine_.write8(address + 1, attribute);
  }
  void write_crtc(std::uint8_t index, std::uint8_t value) {
    // A 16-bit write to the index port puts the low byte in the index and the high byte in the
    // data port after it: index 0Dh with value 80 goes out as 500Dh.
    machine_.out16(0x3D4, static_cast<std::uint16_t>(value << 8 | index));
  }
  std::uint8_t read_crtc(std::uint8_t index) {
    machine_.out8(0x3D4, index);
    return machine_.in8(0x3D5);
  }
  // Line compare bits 8 and 9 live in the overflow and maximum scan line registers.
  void split_at(std::uint8_t line) {
    write_crtc(0x18, line);
    // Clearing only bit 4 here and bit 6 of register 09h leaves the ten-bit compare equal to
    // `line`. The registers are read first because their other bits hold unrelated timing and
    // character height settings.
    write_crtc(0x07, read_crtc(0x07) & ~0x10);
    write_crtc(0x09, read_crtc(0x09) & ~0x40);
  }
  void set_dac(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The index is written once and the three components follow in the order red, green, blue.
    // Each is a six-bit value, 0 to 63.
    machine_.out8(0x3C8, index);
    machine_.out8(0x3C9, red);
    machine_.out8(0x3C9, green);
    machine_.out8(0x3C9, blue);
  }
  TerminalScreen screen(std::uint64_t frame = 0) {
    // `frame` sets the blink phase: the tests use 0 for the phase that shows characters and 16 for
    // the one that hides them. `characters_` is kept from call to call, so a later call must
    // notice that glyphs have changed.
    return ScreenOf(machine_.vga().text_cells(frame), characters_);
  }

  // Declared before `machine_`, which is constructed with it; members are built in the order of
  // declaration.
  HeadlessFrontEnd front_end_{{}, {}};
  machine::Machine machine_{front_end_, {}};
  GlyphCharacters characters_;
};

// What the terminal shows after the painter's output, for the screen at
// terminal row `origin` (1-based) of a terminal of `columns` x `rows`.
struct Painted {
  TerminalInterpreter terminal;
  std::string output;
};

Painted Paint(TerminalPainter& painter, const TerminalScreen& screen, int columns = 80,
              int rows = 25) {
  // The terminal starts empty at every call, so the painter must have no earlier picture to build
  // on; otherwise it would send only the differences.
  Painted painted{TerminalInterpreter(columns, rows), {}};
  painter.paint(screen, painted.output);
  painted.terminal.feed(painted.output);
  return painted;
}

void ExpectShows(const TerminalInterpreter& terminal, const TerminalScreen& screen, int origin) {
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      // The assertion leaves this helper at the first cell that differs, which avoids up to 2000
      // failures, but the calling test goes on.
      ASSERT_EQ(terminal.cell(origin - 1 + row, column), screen.at(row, column))
          << "row " << row << ", column " << column;
    }
  }
}

TEST_F(TerminalScreenTest, EveryCodeIsDrawnAsItsUnicodeCharacterWithNoControlReachingTheTerminal) {
  // The 256 codes fill rows 0 to 3; code 255 lands at row 3, column 15.
  for (int code = 0; code < 256; ++code)
    put(code / 80, code % 80, static_cast<std::uint8_t>(code), 0x07);
  const TerminalScreen shown = screen();
  TerminalPainter painter;
  const Painted painted = Paint(painter, shown);
  EXPECT_TRUE(painted.terminal.faults().empty()) << painted.terminal.faults().front();
  ExpectShows(painted.terminal, shown, 1);
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(painted.terminal.cell(code / 80, code % 80).character,
              machine::Cp437ToUnicode(static_cast<std::uint8_t>(code)))
        << code;
  }
  // The adapter's glyph for 00h is blank.
  EXPECT_EQ(painted.terminal.cell(0, 0).character, U' ');
}

// In CP437 each cell goes as its own code in the colours of ANSI art; every
// code and every attribute, each cell's attribute its code.
TEST_F(TerminalScreenTest, InCp437EveryCellIsItsOwnCodeInTheColoursOfAnsiArt) {
  for (int code = 0; code < 256; ++code)
    put(code / 80, code % 80, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code));
  TerminalPainter painter(ColourKind::k24Bit, Charset::kCp437);
  std::string output;
  painter.paint(AnsiArtScreenOf(machine_.vga().text_cells(0)), output);
  TerminalInterpreter terminal(80, 25, Charset::kCp437);
  terminal.feed(output);
  // No byte a terminal acts on but the sequences' ESC.
  EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
  for (int code = 0; code < 256; ++code) {
    const TerminalCell& cell = terminal.cell(code / 80, code % 80);
    const auto byte = static_cast<std::uint8_t>(code);
    // In this character set the interpreter's cell holds the byte that was sent, not a Unicode
    // character: DBh is read back as DBh.
    EXPECT_EQ(cell.character, SendableCp437Code(byte)) << code;
    EXPECT_EQ(cell.foreground, machine::kDefaultTextColours[code & 0x0F]) << code;
    // Bit 7 is left out of the background because it means blinking. Code 9Eh gives foreground 14,
    // background 1 and a blinking cell.
    EXPECT_EQ(cell.background, machine::kDefaultTextColours[(code >> 4) & 0x07]) << code;
    EXPECT_EQ(cell.blink, (code & 0x80) != 0) << code;
  }
  // The printable codes are their own; the others look like theirs.
  for (const int code : {0x20, 0x41, 0x7E, 0x80, 0xB0, 0xDB, 0xFE})
    EXPECT_EQ(SendableCp437Code(static_cast<std::uint8_t>(code)), code) << code;
  struct StandIn {
    const char* name;
    std::uint8_t code;
    std::uint8_t sent;
  };
  for (const StandIn& c : {StandIn{"blank", 0x00, ' '}, StandIn{"bullet", 0x07, 0xF9},
                           StandIn{"inverse bullet", 0x08, 0xDB}, StandIn{"right arrow", 0x1A, '>'},
                           StandIn{"escape arrow", 0x1B, '<'}, StandIn{"house", 0x7F, '^'},
                           StandIn{"telnet's IAC, blank", 0xFF, ' '}}) {
    EXPECT_EQ(SendableCp437Code(c.code), c.sent) << c.name;
  }
}

TEST_F(TerminalScreenTest, ColoursAreTheAdaptersColoursForTheAttribute) {
  struct Case {
    std::uint8_t attribute;
    Rgb foreground;
    Rgb background;
  };
  // The default palette of mode 3; bit 7 blinks, so the background has three bits.
  const Case cases[] = {
      {0x07, {0xAA, 0xAA, 0xAA}, {0x00, 0x00, 0x00}},
      {0x1F, {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0xAA}},
      {0x4E, {0xFF, 0xFF, 0x55}, {0xAA, 0x00, 0x00}},
      {0x68, {0x55, 0x55, 0x55}, {0xAA, 0x55, 0x00}},
      {0xF4, {0xAA, 0x00, 0x00}, {0xAA, 0xAA, 0xAA}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    put(0, static_cast<int>(i), 'A', cases[i].attribute);
  }
  const TerminalScreen shown = screen();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The screen is taken at frame 0, so the blinking F4h still shows its foreground, colour 4;
    // its background is colour 7, not 15.
    EXPECT_EQ(shown.at(0, static_cast<int>(i)).foreground, cases[i].foreground) << i;
    EXPECT_EQ(shown.at(0, static_cast<int>(i)).background, cases[i].background) << i;
  }
}

// Writes built-in glyph `from` as the glyph of `code` in character map `map`.
void LoadGlyph(machine::Vga& vga, int map, std::uint8_t code, std::uint8_t from) {
  // The low two bits of the map number choose a 16K block and bit 2 adds 8K: map 1 starts at
  // 16384, map 4 at 8192.
  const int base = (map & 3) * 16384 + (map >> 2) * 8192;
  for (int line = 0; line < 16; ++line) {
    // Plane 2 reserves 32 bytes for each glyph, while the built-in font is packed at 16. In map 0
    // the glyph of 'A' (65) starts at 2080.
    vga.set_plane_byte(2, static_cast<std::uint16_t>(base + code * 32 + line),
                       machine::kAdapterFont[from * 16 + line]);
  }
}

TEST_F(TerminalScreenTest, CharactersFollowTheGlyphsOfTheMapEachCellUses) {
  put(0, 0, 'A', 0x07);
  // Same code as the cell before, but with attribute bit 3 set. The two cells look alike until the
  // sequencer gives that bit a map of its own.
  put(0, 1, 'A', 0x0F);
  EXPECT_EQ(screen().at(0, 0).character, U'A');

  // A font load: the characters are worked out again.
  LoadGlyph(machine_.vga(), 0, 'A', 'x');
  EXPECT_EQ(screen().at(0, 0).character, U'x');
  EXPECT_EQ(screen().at(0, 1).character, U'x');

  // Attribute bit 3 chooses map 1 (sequencer character map select 04h).
  LoadGlyph(machine_.vga(), 1, 'A', '#');
  // Index 3, value 04h: cells with attribute bit 3 set use map 1, the others stay on map 0. Until
  // this write the glyph loaded into map 1 is not displayed.
  machine_.out16(0x3C4, 0x0403);
  EXPECT_EQ(screen().at(0, 0).character, U'x');
  EXPECT_EQ(screen().at(0, 1).character, U'#');
}

TEST_F(TerminalScreenTest, ColoursFollowTheDac) {
  put(0, 0, 'A', 0x10);
  set_dac(1, 63, 21, 0);
  // Six-bit levels widen to eight bits: 63 becomes FFh and 21 becomes 55h.
  EXPECT_EQ(screen().at(0, 0).background, (Rgb{0xFF, 0x55, 0x00}));
}

TEST_F(TerminalScreenTest, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  put(0, 0, 'A', 0x9E);
  EXPECT_EQ(screen(0).at(0, 0), (TerminalCell{U'A', {0xFF, 0xFF, 0x55}, {0x00, 0x00, 0xAA}}));
  // In the off phase the cell is a space whose foreground equals its background, so comparing
  // whole cells covers both.
  EXPECT_EQ(screen(16).at(0, 0), (TerminalCell{U' ', {0x00, 0x00, 0xAA}, {0x00, 0x00, 0xAA}}));

  // With blinking off (attribute mode control bit 3), bit 7 brightens the background.
  machine_.in8(0x3DA);
  machine_.out8(0x3C0, 0x30);
  machine_.out8(0x3C0, 0x04);
  EXPECT_EQ(screen(16).at(0, 0), (TerminalCell{U'A', {0xFF, 0xFF, 0x55}, {0x55, 0x55, 0xFF}}));
}

TEST_F(TerminalScreenTest, HardwareScrollingAndTheSplitShowWholeRowsAsTheAdapterShowsThem) {
  // Twice the screen's height, so that the scrolled picture has rows to draw from beyond row 24.
  for (int row = 0; row < 50; ++row)
    put(row, 0, static_cast<std::uint8_t>('A' + row % 26), 0x07);
  // One row and a half down (preset row scan 8 of 16), split at line 200.
  write_crtc(0x0C, 0);
  // The start address counts cells, not bytes, so 80 is one row.
  write_crtc(0x0D, 80);
  write_crtc(0x08, 8);
  split_at(200);
  const auto cells = machine_.vga().visible_cells();
  const TerminalScreen shown = screen();
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(shown.at(row, 0).character, static_cast<char32_t>(cells[row * 160])) << row;
  }
  // Scrolled by 16 + 8 lines, the top screen row is half row 1 and half row 2; the lower one, 'C',
  // is shown.
  EXPECT_EQ(shown.at(0, 0).character, U'C');
  EXPECT_EQ(shown.at(24, 0).character, U'A' + 11);
}

TEST_F(TerminalScreenTest, TheCursorIsTheAdaptersCursor) {
  machine_.bios_set_cursor_position(0, 5, 10);
  TerminalScreen shown = screen();
  ASSERT_TRUE(shown.cursor);
  EXPECT_EQ(*shown.cursor, (CellPosition{5, 10}));
  EXPECT_TRUE(shown.cursor_shown);

  TerminalPainter painter;
  painter.invalidate({6, 1});
  Painted painted = Paint(painter, shown, 100, 30);
  // The painter's origin is 1-based and the interpreter's cursor 0-based: 6 - 1 + 5 = 10. With the
  // origin at row 6, the 25 rows just fit the terminal's 30.
  EXPECT_EQ(painted.terminal.cursor_row(), 10);
  EXPECT_EQ(painted.terminal.cursor_column(), 10);
  EXPECT_TRUE(painted.terminal.cursor_visible());

  // Bit 5 of the start line, set in 26h, turns the cursor off.
  machine_.bios_set_cursor_shape(0x26, 0x07);
  shown = screen();
  EXPECT_FALSE(shown.cursor_shown);
  // The painter appends to the string, so it is emptied to keep the first picture from being fed
  // twice.
  painted.output.clear();
  painter.paint(shown, painted.output);
  painted.terminal.feed(painted.output);
  EXPECT_FALSE(painted.terminal.cursor_visible());
}

TEST_F(TerminalScreenTest, OnlyTheCellsThatChangedAreSentAgain) {
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column)
      put(row, column, 'x', 0x1F);
  }
  TerminalPainter painter;
  painter.invalidate({3, 1});
  TerminalInterpreter terminal(90, 27);
  std::string output;
  painter.paint(screen(), output);
  terminal.feed(output);
  // The count runs on over all feeds: 80 * 25 cells for the first picture, then exactly three more
  // below.
  EXPECT_EQ(terminal.characters_written(), 2000);

  put(0, 0, 'a', 0x1F);
  put(12, 79, 'b', 0x4E);
  put(24, 40, 'c', 0x1F);
  output.clear();
  painter.paint(screen(), output);
  terminal.feed(output);
  EXPECT_EQ(terminal.characters_written(), 2003);
  EXPECT_TRUE(terminal.faults().empty());
  ExpectShows(terminal, screen(), 3);

  output.clear();
  painter.paint(screen(), output);
  // An unchanged screen sends nothing at all, not even a cursor movement.
  EXPECT_EQ(output, "");
}

TEST_F(TerminalScreenTest, AScreenSwitchedOffIsBlack) {
  put(0, 0, 'A', 0x1F);
  // Index 1, value 21h: bit 5 switches the display off while text memory still holds the 'A'.
  machine_.out16(0x3C4, 0x2101);
  EXPECT_EQ(screen().at(0, 0), (TerminalCell{U' ', {0, 0, 0}, {0, 0, 0}}));
}

}  // namespace
}  // namespace vel3::frontends
