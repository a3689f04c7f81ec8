// The text-cell view of the adapter: where each character map lies, how a
// cell's attribute decodes in each blink phase, and the screen a frame shows
// as cells.

#include "machine/text_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "machine/vga.h"
#include "vga_test_mode.h"

namespace vel3::machine {
namespace {

using testing::put_cell;
using testing::set_up_text_screen;
using testing::write_indexed;

constexpr std::uint16_t kSequencer = 0x3C4;
constexpr std::uint16_t kCrtc = 0x3D4;

TEST(TextCells, EachCharacterMapStartsWhereTheSequencerSelectsIt) {
  // Bits 1-0 of a map's number count 16 KB, bit 2 adds 8 KB.
  const int bases[kCharacterMapCount] = {0, 16384, 32768, 49152, 8192, 24576, 40960, 57344};
  for (int map = 0; map < kCharacterMapCount; ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    EXPECT_EQ(character_map_base(map), bases[map]);
  }
}

TEST(TextCells, AttributesDecodeByTheBlinkBitAndTheBlinkPhase) {
  struct Case {
    const char* name;
    bool blink_enabled;
    std::uint64_t frame;
    std::uint8_t attribute;
    DecodedCell cell;
  };
  // Frames 0-15 show blinking cells, 16-31 hide them.
  const Case cases[] = {
      {"plain, blink enabled", true, 0, 0x16, {'A', 0, 0x06, 0x01, false, false}},
      {"bit 3 takes the bright map", true, 0, 0x0F, {'A', 5, 0x0F, 0x00, false, false}},
      {"bit 7 blinks, shown", true, 0, 0xC7, {'A', 0, 0x07, 0x04, true, false}},
      {"bit 7 blinks, hidden", true, 16, 0xC7, {'A', 0, 0x07, 0x04, true, true}},
      {"blink disabled: bit 7 brightens", false, 16, 0xC7, {'A', 0, 0x07, 0x0C, false, false}},
      {"blink disabled, bright map", false, 0, 0xF8, {'A', 5, 0x08, 0x0F, false, false}},
  };
  DisplayRegisters registers;
  // Plain cells from map 0, bright ones from map 5 (bits 3-2 give 1, bit 5 adds 4).
  registers.sequencer.character_map_select = 0x24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    registers.attribute.mode_control = c.blink_enabled ? 0x08 : 0x00;
    EXPECT_EQ(CellDecoder(registers, c.frame).decode('A', c.attribute), c.cell);
  }
}

TEST(TextCells, TheViewShowsTheCellsColoursGlyphsAndCursorOfTheScreen) {
  Vga vga;
  set_up_text_screen(vga);
  put_cell(vga, 0, 'H', 0x1F);
  put_cell(vga, 5 * 80 + 10, 'i', 0x8E);
  // The cursor at row 5, column 10, on glyph lines 13-14.
  write_indexed(vga, kCrtc, 0x0E, 0x01);
  write_indexed(vga, kCrtc, 0x0F, 0x9A);
  write_indexed(vga, kCrtc, 0x0A, 0x0D);
  write_indexed(vga, kCrtc, 0x0B, 0x0E);

  const TextCellView cells = vga.text_cells(16);
  EXPECT_FALSE(cells.screen_off());
  EXPECT_EQ(cells.at(0, 0), (DecodedCell{'H', 0, 0x0F, 0x01, false, false}));
  EXPECT_EQ(cells.at(5, 10), (DecodedCell{'i', 0, 0x0E, 0x00, true, true}));
  EXPECT_EQ(cells.colour(0x01), (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(cells.colour(0x0E), (Rgb{0xFF, 0xFF, 0x55}));
  const std::array<std::uint8_t, 16> glyph = testing::test_glyph('H');
  EXPECT_TRUE(std::ranges::equal(cells.glyph(0, 'H'), glyph));
  EXPECT_EQ(cells.cursor(), (CellPosition{5, 10}));
  EXPECT_TRUE(cells.cursor_enabled());

  // Scrolled by a row, the screen shows the cursor's cell a row higher.
  write_indexed(vga, kCrtc, 0x0D, 80);
  EXPECT_EQ(vga.text_cells(0).cursor(), (CellPosition{4, 10}));
  EXPECT_EQ(vga.text_cells(0).at(4, 10).character, 'i');

  // The cursor's start line below its end line hides it.
  write_indexed(vga, kCrtc, 0x0A, 0x0F);
  EXPECT_FALSE(vga.text_cells(0).cursor_enabled());
  // Clocking mode bit 5 switches the screen off.
  write_indexed(vga, kSequencer, 0x01, 0x21);
  EXPECT_TRUE(vga.text_cells(0).screen_off());
}

TEST(TextCells, AViewOfNoAdapterIsAScreenSwitchedOffWithBlankGlyphs) {
  const TextCellView cells;
  EXPECT_TRUE(cells.screen_off());
  EXPECT_FALSE(cells.cursor());
  EXPECT_TRUE(
      std::ranges::all_of(cells.glyph(7, 0xFF), [](std::uint8_t line) { return line == 0; }));
}

}  // namespace
}  // namespace vel3::machine
