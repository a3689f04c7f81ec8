// The video BIOS: what the mode set leaves in the adapter and the BIOS data
// area, and what the cursor, page, font and DAC functions change.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "machine/adapter_font.h"
#include "machine/bios_data_area.h"
#include "machine/vga.h"
#include "machine/vga_registers.h"
#include "test_machine.h"
#include "vga_rom_font.h"

namespace vel3::machine::testing {
namespace {

struct IndexedRegister {
  std::uint16_t index_port;
  std::uint8_t index;
  std::uint8_t value;
};

// Runs the mode set, then reads the register groups back through the ports. A register's place in
// its table is its index, so a failure message names the group and the register.
TEST(ModeSet, ProgramsTheStandardMode3Registers) {
  TestMachine test;
  Machine& machine = test.machine;
  machine.bios_set_video_mode(3);

  // Miscellaneous output is written at 3C2h but read at 3CCh.
  EXPECT_EQ(machine.in8(0x3CC), 0x67) << "miscellaneous output";

  const std::array<std::uint8_t, 5> sequencer{0x03, 0x00, 0x03, 0x00, 0x02};
  for (std::uint8_t i = 0; i < sequencer.size(); ++i) {
    EXPECT_EQ(ReadIndexed(machine, 0x3C4, i), sequencer[i]) << "sequencer " << int{i};
  }
  const std::array<std::uint8_t, 25> crtc{0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00,
                                          0x4F, 0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                          0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
  for (std::uint8_t i = 0; i < crtc.size(); ++i) {
    EXPECT_EQ(ReadIndexed(machine, 0x3D4, i), crtc[i]) << "CRTC " << int{i};
  }
  const std::array<std::uint8_t, 9> graphics{0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF};
  for (std::uint8_t i = 0; i < graphics.size(); ++i) {
    EXPECT_EQ(ReadIndexed(machine, 0x3CE, i), graphics[i]) << "graphics " << int{i};
  }
  // Sixteen palette registers, then 10h to 14h. ReadAttribute resets the flip-flop before and
  // after each read, so one read cannot upset the next.
  const std::array<std::uint8_t, 21> attribute{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14,
                                               0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
                                               0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};
  for (std::uint8_t i = 0; i < attribute.size(); ++i) {
    EXPECT_EQ(ReadAttribute(machine, i), attribute[i]) << "attribute " << int{i};
  }
}

TEST(ModeSet, LoadsTheEgaColoursIntoTheFirst64DacEntries) {
  TestMachine test;
  struct Case {
    std::uint8_t index;
    DacEntry colour;
  };
  // Entry 06h is dark yellow and entry 14h brown. Palette register 6 holds 14h, so text colour 6
  // shows as brown.
  const std::vector<Case> cases{
      {0x00, {0, 0, 0}},    {0x01, {0, 0, 42}},   {0x04, {42, 0, 0}},
      {0x06, {42, 42, 0}},  {0x07, {42, 42, 42}}, {0x14, {42, 21, 0}},
      {0x38, {21, 21, 21}}, {0x3C, {63, 21, 21}}, {0x3F, {63, 63, 63}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDac(test.machine, c.index), c.colour) << "DAC entry " << int{c.index};
  }
  EXPECT_EQ(test.machine.in8(0x3C6), 0xFF) << "pel mask";
}

TEST(ModeSet, FillsTheBiosDataArea) {
  TestMachine test;
  Machine& machine = test.machine;
  // Page 3 keeps its column and row at offsets 56h and 57h. Giving them 5 and 4 first makes the
  // zeros expected below proof that the mode set cleared them.
  machine.bios_set_cursor_position(3, 4, 5);
  machine.bios_set_video_mode(3);
  struct Case {
    std::uint16_t offset;
    std::uint8_t value;
  };
  // Words are stored low byte first: 4Ch-4Dh hold the page size 1000h, 60h-61h the cursor shape
  // 0607h and 63h-64h the CRTC port 3D4h. Offset 84h holds the row count less one, 85h the
  // character height.
  const std::vector<Case> cases{
      {0x49, 0x03}, {0x4A, 80},   {0x4B, 0},  {0x4C, 0x00}, {0x4D, 0x10}, {0x4E, 0},
      {0x4F, 0},    {0x56, 0},    {0x57, 0},  {0x60, 0x07}, {0x61, 0x06}, {0x62, 0},
      {0x63, 0xD4}, {0x64, 0x03}, {0x84, 24}, {0x85, 16},   {0x86, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(machine.read8(kBiosData + c.offset), c.value) << "0040:" << std::hex << c.offset;
  }
}

TEST(ModeSet, ClearsAllOfTextMemoryToGreyBlanks) {
  TestMachine test;
  Machine& machine = test.machine;
  // The visible page ends at byte 4000, so three of these four cells lie at or beyond its end.
  // 7FFEh is the last cell of the 32 KB window.
  for (std::uint32_t offset : {0u, 4000u, 8000u, 0x7FFEu}) {
    machine.write8(kTextMemory + offset, 'x');
    machine.write8(kTextMemory + offset + 1, 0x4F);
  }
  machine.bios_set_video_mode(3);
  // Mismatches are counted so that a failure gives one total instead of a message for each of the
  // 16384 cells.
  int wrong_cells = 0;
  for (std::uint32_t offset = 0; offset < 0x8000; offset += 2) {
    if (machine.read8(kTextMemory + offset) != 0x20 ||
        machine.read8(kTextMemory + offset + 1) != 0x07) {
      ++wrong_cells;
    }
  }
  EXPECT_EQ(wrong_cells, 0);
}

TEST(ModeSet, PutsTheAdapterFontIntoCharacterMap0) {
  TestMachine test;
  Vga& vga = test.machine.vga();
  // Scribble over map 0 the way a font load does, then set the mode again.
  std::vector<std::uint8_t> junk(256 * 16, 0x5A);
  // The arguments after the table are glyph count, first character, block and height, so this
  // replaces all 256 glyphs of map 0.
  test.machine.bios_load_user_font(junk.data(), 256, 0, 0, 16);
  test.machine.bios_set_video_mode(3);
  int wrong_bytes = 0;
  for (int character = 0; character < 256; ++character) {
    for (int line = 0; line < 16; ++line) {
      if (vga.plane_byte(2, static_cast<std::uint16_t>(character * 32 + line)) !=
          kAdapterFont[character * 16 + line]) {
        ++wrong_bytes;
      }
    }
  }
  EXPECT_EQ(wrong_bytes, 0);
  // The memory window is back on text: B800h reaches the cells.
  EXPECT_EQ(ReadIndexed(test.machine, 0x3CE, 0x06), 0x0E);
  // Map mask 03h lets writes reach planes 0 and 1, and bit 2 clear in register 04h keeps odd/even
  // addressing, which splits characters from attributes.
  EXPECT_EQ(ReadIndexed(test.machine, 0x3C4, 0x02), 0x03);
  EXPECT_EQ(ReadIndexed(test.machine, 0x3C4, 0x04), 0x02);
}

// All 256 codes in mode 3 with no font of the program's own, one to a cell
// in rows of 32, white on black: each cell shows the ROM's glyph, and its
// ninth column repeats the eighth for C0h-DFh and stays black otherwise.
TEST(ModeSet, ShowsEveryCodeInTheVgasRomGlyphs) {
  TestMachine test;
  Machine& machine = test.machine;
  machine.bios_set_video_mode(3);
  // Bit 5 of the start value hides the cursor, whose lit lines would otherwise be compared as part
  // of a glyph.
  machine.bios_set_cursor_shape(0x20, 0x00);
  for (int code = 0; code < 256; ++code) {
    // Codes use every other text row, leaving a row between them: code 33 goes to row 2, column 1,
    // which is cell 161.
    const auto cell = static_cast<std::uint32_t>((code / 32 * 2) * 80 + code % 32);
    machine.write8(kTextMemory + cell * 2, static_cast<std::uint8_t>(code));
    machine.write8(kTextMemory + cell * 2 + 1, 0x0F);
  }
  auto frame = std::make_unique<FrameImage>();
  machine.vga().render(*frame);
  const std::vector<tools::Glyph> rom = vel3::testing::VgaRomFont();
  // Looks at the first byte of a pixel only, which is enough to tell white from black.
  auto lit = [&frame](int x, int y) { return frame->rgba[(y * kFrameWidth + x) * 4] != 0; };
  int wrong_glyphs = 0;
  int wrong_ninth_columns = 0;
  for (int code = 0; code < 256; ++code) {
    // A cell is 9 dots wide and 16 lines high, so code 33 has its top left dot at x 9, y 32.
    const int left = code % 32 * 9;
    const int top = code / 32 * 2 * 16;
    bool glyph_right = true;
    bool ninth_right = true;
    for (int line = 0; line < 16; ++line) {
      for (int dot = 0; dot < 8; ++dot) {
        // The high bit of a glyph row is its leftmost dot, hence 80h shifted right by the dot
        // number.
        glyph_right &= lit(left + dot, top + line) == ((rom[code].rows[line] & (0x80 >> dot)) != 0);
      }
      // Bit 0 of the row is the eighth column, the one repeated into the ninth.
      const bool repeats = code >= 0xC0 && code <= 0xDF && (rom[code].rows[line] & 1) != 0;
      ninth_right &= lit(left + 8, top + line) == repeats;
    }
    // ADD_FAILURE does not end the test, so one run names each wrong character.
    if (!glyph_right) {
      ADD_FAILURE() << "character " << code << " is not the ROM's glyph";
      ++wrong_glyphs;
    }
    if (!ninth_right) {
      ADD_FAILURE() << "character " << code << " has the wrong ninth column";
      ++wrong_ninth_columns;
    }
  }
  EXPECT_EQ(wrong_glyphs, 0);
  EXPECT_EQ(wrong_ninth_columns, 0);
}

TEST(ModeSet, OtherModesChangeNothing) {
  TestMachine test;
  test.machine.write8(kTextMemory, 'A');
  // The mode byte and the cell must both survive: a mode set that ran would have blanked the 'A'.
  test.machine.bios_set_video_mode(0x13);
  EXPECT_EQ(test.machine.read8(kTextMemory), 'A');
  EXPECT_EQ(test.machine.read8(kBiosData + 0x49), 3);
}

// The first pair is what the caller passes as start and end line; the crtc pair is what registers
// 0Ah and 0Bh must then hold.
struct CursorCase {
  const char* name;
  std::uint8_t start;
  std::uint8_t end;
  std::uint8_t crtc_start;
  std::uint8_t crtc_end;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CursorCase. It makes messages show the case name instead of raw bytes.
void PrintTo(const CursorCase& c, std::ostream* out) {
  *out << c.name;
}

void ExpectCursor(Machine& machine, std::uint8_t crtc_start, std::uint8_t crtc_end,
                  std::uint16_t data_area_shape) {
  EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x0A), crtc_start);
  EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x0B), crtc_end);
  EXPECT_EQ(machine.read8(kBiosData + 0x60) | machine.read8(kBiosData + 0x61) << 8, data_area_shape)
      << "0040:0060 keeps the shape as the caller gave it";
}

class CursorEmulation : public ::testing::TestWithParam<CursorCase> {};

// Function 01h in mode 3 after a mode set: cursor emulation is on, and the
// 8-line shapes of a CGA become shapes of the 16-line cell.
TEST_P(CursorEmulation, ScalesTheShapeToTheCharacterHeight) {
  const CursorCase& c = GetParam();
  TestMachine test;
  test.machine.bios_set_video_mode(3);
  test.machine.bios_set_cursor_shape(c.start, c.end);
  ExpectCursor(test.machine, c.crtc_start, c.crtc_end,
               static_cast<std::uint16_t>(c.start << 8 | c.end));
}

INSTANTIATE_TEST_SUITE_P(
    Mode3, CursorEmulation,
    ::testing::Values(CursorCase{"underline", 0x06, 0x07, 0x0D, 0x0E},
                      CursorCase{"underline_one_line_higher", 0x05, 0x06, 0x0D, 0x0E},
                      CursorCase{"three_line_underline", 0x05, 0x07, 0x0C, 0x0E},
                      CursorCase{"full_block", 0x00, 0x07, 0x00, 0x0F},
                      CursorCase{"block_from_line_2", 0x02, 0x07, 0x02, 0x0F},
                      CursorCase{"half_block", 0x04, 0x07, 0x08, 0x0F},
                      CursorCase{"bar_at_the_top", 0x00, 0x03, 0x00, 0x03},
                      CursorCase{"wrapped_around", 0x06, 0x02, 0x02, 0x0F},
                      CursorCase{"wrapped_to_line_0", 0x06, 0x00, 0x06, 0x00},
                      CursorCase{"hidden", 0x20, 0x00, 0x20, 0x00},
                      CursorCase{"hidden_with_a_shape", 0x26, 0x07, 0x26, 0x07},
                      CursorCase{"beyond_line_31", 0x05, 0x46, 0x05, 0x46}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST(CursorShape, ModeSetLeavesTheCgaUnderlineInTheDataAreaAndItsScaledFormInTheCrtc) {
  TestMachine test;
  // Starts from a block cursor and then switches emulation off through bit 0 of offset 87h, so the
  // mode set has to replace the shape and turn emulation on again.
  test.machine.bios_set_cursor_shape(0x00, 0x07);
  test.machine.write8(kBiosData + 0x87, 0x01);
  test.machine.bios_set_video_mode(3);
  ExpectCursor(test.machine, 0x0D, 0x0E, 0x0607);
  EXPECT_EQ(test.machine.read8(kBiosData + 0x87) & 0x01, 0) << "emulation on";
}

TEST(CursorShape, WithEmulationOffGoesToTheCrtcUnscaled) {
  TestMachine test;
  test.machine.bios_set_video_mode(3);
  test.machine.write8(kBiosData + 0x87, test.machine.read8(kBiosData + 0x87) | 0x01);
  test.machine.bios_set_cursor_shape(0x05, 0x06);
  ExpectCursor(test.machine, 0x05, 0x06, 0x0506);
}

TEST(CursorShape, ScalesToTheHeightOfALoadedFont) {
  TestMachine test;
  test.machine.bios_set_video_mode(3);
  const std::vector<std::uint8_t> glyphs(256 * 8, 0);
  // With 8-line characters the CGA lines already fit, so 6-7 stays 6-7.
  test.machine.bios_load_user_font(glyphs.data(), 256, 0, 0, 8);
  test.machine.bios_set_cursor_shape(0x06, 0x07);
  ExpectCursor(test.machine, 0x06, 0x07, 0x0607);
  const std::vector<std::uint8_t> tall(256 * 14, 0);
  test.machine.bios_load_user_font(tall.data(), 256, 0, 0, 14);
  test.machine.bios_set_cursor_shape(0x06, 0x07);
  ExpectCursor(test.machine, 0x0B, 0x0C, 0x0607);
}

// The location counts cells, not bytes, with its high byte in register 0Eh: row 23, column 0 is
// 1840, or 0730h.
std::uint16_t CursorLocation(Machine& machine) {
  return static_cast<std::uint16_t>(ReadIndexed(machine, 0x3D4, 0x0E) << 8 |
                                    ReadIndexed(machine, 0x3D4, 0x0F));
}

TEST(CursorPosition, MovesTheAdapterCursorOfTheActivePage) {
  TestMachine test;
  Machine& machine = test.machine;
  // Arguments are page, row and column, while the data area stores the column before the row.
  machine.bios_set_cursor_position(0, 23, 0);
  EXPECT_EQ(CursorLocation(machine), 23 * 80);
  EXPECT_EQ(machine.read8(kBiosData + 0x50), 0) << "column";
  EXPECT_EQ(machine.read8(kBiosData + 0x51), 23) << "row";
  EXPECT_EQ(machine.bios_cursor_row(0), 23);
  EXPECT_EQ(machine.bios_cursor_column(0), 0);

  machine.bios_set_cursor_position(0, 6, 58);
  EXPECT_EQ(CursorLocation(machine), 6 * 80 + 58);
  EXPECT_EQ(machine.bios_cursor_column(0), 58);
}

TEST(CursorPosition, OfAnotherPageIsOnlyRemembered) {
  TestMachine test;
  Machine& machine = test.machine;
  machine.bios_set_cursor_position(0, 1, 2);
  // Page 1 is not on display, so its position goes to its own byte pair at 52h and 53h and the
  // CRTC keeps pointing into page 0.
  machine.bios_set_cursor_position(1, 10, 20);
  EXPECT_EQ(CursorLocation(machine), 1 * 80 + 2);
  EXPECT_EQ(machine.read8(kBiosData + 0x52), 20);
  EXPECT_EQ(machine.read8(kBiosData + 0x53), 10);

  machine.bios_select_page(1);
  EXPECT_EQ(machine.read8(kBiosData + 0x62), 1);
  // The data area gives the page start in bytes, 1000h; the CRTC counts cells, so its start
  // address is 0800h.
  EXPECT_EQ(machine.read8(kBiosData + 0x4E) | machine.read8(kBiosData + 0x4F) << 8, 0x1000);
  EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x0C), 0x08) << "start address high";
  EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x0D), 0x00) << "start address low";
  // The cursor location is counted from the start of text memory, not of the page: 2048 + 820 =
  // 2868.
  EXPECT_EQ(CursorLocation(machine), 0x800 + 10 * 80 + 20);

  machine.bios_select_page(0);
  EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x0C), 0x00);
  // Page 0 gets back the position it had before the switch.
  EXPECT_EQ(CursorLocation(machine), 1 * 80 + 2);
}

TEST(UserFont, LoadsGlyphsIntoTheBlockAndSetsTheCharacterHeight) {
  struct Case {
    std::uint8_t height;
    std::uint8_t block;
    std::uint16_t map_offset;
    std::uint8_t rows_minus_one;
  };
  // The row counts follow from 400 scan lines: 400 / 14 gives 28 whole rows, stored as 27. Block 4
  // starts at 2000h, between blocks 0 and 1, because blocks 4 to 7 lie 8 KB after blocks 0 to 3.
  const std::vector<Case> cases{
      {16, 0, 0x0000, 24},
      {14, 1, 0x4000, 27},
      {8, 4, 0x2000, 49},
  };
  for (const Case& c : cases) {
    TestMachine test;
    Machine& machine = test.machine;
    // Ten glyphs of at most 16 lines give the values 1 to 160, distinct and non-zero, so a
    // misplaced or missing byte shows up.
    std::vector<std::uint8_t> table(10 * c.height);
    for (std::size_t i = 0; i < table.size(); ++i)
      table[i] = static_cast<std::uint8_t>(i + 1);
    machine.bios_load_user_font(table.data(), 10, 'A', c.block, c.height);

    SCOPED_TRACE(::testing::Message() << "height " << int{c.height});
    for (int glyph = 0; glyph < 10; ++glyph) {
      for (int line = 0; line < c.height; ++line) {
        const auto offset = static_cast<std::uint16_t>(c.map_offset + ('A' + glyph) * 32 + line);
        ASSERT_EQ(machine.vga().plane_byte(2, offset), table[glyph * c.height + line]);
      }
    }
    // The glyphs before and after the loaded ones keep what they had.
    if (c.block == 0) {
      // '@' and 'K' stand directly before and after the ten characters from 'A' to 'J'. The check
      // is limited to block 0, the map that holds the adapter font.
      EXPECT_EQ(machine.vga().plane_byte(2, '@' * 32), kAdapterFont['@' * 16]);
      EXPECT_EQ(machine.vga().plane_byte(2, 'K' * 32 + 5), kAdapterFont['K' * 16 + 5]);
    }
    // The low five bits of register 09h hold the height less one; the upper three must keep the
    // 40h that the mode set left there.
    EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x09) & 0x1F, c.height - 1);
    EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x09) & 0xE0, 0x40) << "other bits kept";
    // Register 12h holds the low eight bits of the last displayed line. Height 14 shows 28 * 14 =
    // 392 lines, so the last is 391, or 187h, and 87h is read.
    EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x12), ((c.rows_minus_one + 1) * c.height - 1) & 0xFF);
    EXPECT_EQ(ReadIndexed(machine, 0x3D4, 0x0B), c.height - 2) << "cursor end";
    EXPECT_EQ(machine.read8(kBiosData + 0x85), c.height);
    EXPECT_EQ(machine.read8(kBiosData + 0x84), c.rows_minus_one);
    EXPECT_EQ(ReadIndexed(machine, 0x3C4, 0x04), 0x02) << "text-mode access restored";
    EXPECT_EQ(ReadIndexed(machine, 0x3CE, 0x05), 0x10);
  }
}

TEST(DacRegister, SetsOneEntry) {
  TestMachine test;
  // Entries 0 and 255 are the two ends of the index range, and 63 is the largest component.
  test.machine.bios_set_dac_register(0, 63, 32, 1);
  test.machine.bios_set_dac_register(255, 1, 2, 3);
  EXPECT_EQ(ReadDac(test.machine, 0), (DacEntry{63, 32, 1}));
  EXPECT_EQ(ReadDac(test.machine, 255), (DacEntry{1, 2, 3}));
  EXPECT_EQ(ReadDac(test.machine, 1), (DacEntry{0, 0, 42})) << "its neighbour is unchanged";
}

TEST(Teletype, RingsTheBellWithoutTouchingTheScreen) {
  TestMachine test;
  Machine& machine = test.machine;
  machine.write8(kTextMemory, 'A');
  const auto cells = machine.vga().visible_cells();
  machine.bios_write_teletype(0x07);
  // A second bell shows that each one is counted.
  machine.bios_write_teletype(0x07);
  EXPECT_EQ(machine.bells_rung(), 2u);
  EXPECT_EQ(machine.vga().visible_cells(), cells);
  // Code 07h is acted on, not printed, so the cursor must not advance either.
  EXPECT_EQ(machine.bios_cursor_column(0), 0);
}

TEST(PowerOn, LeavesMode3AtMachineTimeZero) {
  TestMachine test;
  // Starting the machine must neither use up machine time nor present a frame.
  EXPECT_EQ(test.machine.now(), 0);
  EXPECT_EQ(test.front_end.frames_presented(), 0u);
  EXPECT_EQ(test.machine.read8(kBiosData + 0x49), 3);
  EXPECT_EQ(test.machine.read8(kTextMemory + 1), 0x07);
  EXPECT_TRUE(test.machine.interrupts_enabled());
}

// The machine starts in mode 3 without running the mode set through the
// ports and the memory window: its adapter and data area are as the mode
// set leaves an adapter fresh from power-on, register for register and byte
// for byte.
TEST(PowerOn, StartsAsTheModeSetLeavesAFreshAdapter) {
  TestMachine started;
  TestMachine mode_set;
  // Construction already leaves mode 3 in place, so the adapter and the data area are wiped first;
  // otherwise the mode set would run over the very state it is compared with.
  mode_set.machine.vga().reset();
  mode_set.machine.bios_data_area().clear();
  mode_set.machine.bios_set_video_mode(3);

  const AdapterRegisters direct = started.machine.vga().registers();
  const AdapterRegisters emulated = mode_set.machine.vga().registers();
  // An ASSERT, because the comparisons below would mean little if the mode set had not programmed
  // the adapter.
  ASSERT_EQ(emulated.miscellaneous_output, 0x67) << "the mode set ran on the fresh adapter";
  EXPECT_EQ(direct.sequencer, emulated.sequencer) << "sequencer";
  EXPECT_EQ(direct.graphics, emulated.graphics) << "graphics controller";
  EXPECT_EQ(direct.crtc, emulated.crtc) << "CRTC";
  EXPECT_EQ(direct.attribute, emulated.attribute) << "attribute controller";
  // Compares the whole structure after its groups, which catches differences in fields the group
  // checks do not name.
  EXPECT_EQ(direct, emulated) << "miscellaneous output, index registers, flip-flop";
  EXPECT_EQ(started.machine.vga().dac_colours(), mode_set.machine.vga().dac_colours());
  // Pel mask, DAC state and write index.
  for (const std::uint16_t port : {0x3C6, 0x3C7, 0x3C8}) {
    EXPECT_EQ(started.machine.in8(port), mode_set.machine.in8(port)) << "port " << port;
  }
  for (int plane = 0; plane < Vga::kPlaneCount; ++plane) {
    int differing = 0;
    // The counter is an int because a 16-bit one would wrap to 0 at the end of a 64 KB plane and
    // the loop would not finish.
    for (int offset = 0; offset < Vga::kPlaneSize; ++offset) {
      const auto at = static_cast<std::uint16_t>(offset);
      differing += started.machine.vga().plane_byte(plane, at) !=
                   mode_set.machine.vga().plane_byte(plane, at);
    }
    EXPECT_EQ(differing, 0) << "bytes of plane " << plane;
  }
  // The data area spans the 256 bytes from 400h to 4FFh.
  for (std::uint32_t address = kBiosData; address < kBiosData + 0x100; ++address) {
    EXPECT_EQ(started.machine.read8(address), mode_set.machine.read8(address))
        << "data area byte " << address - kBiosData;
  }
}

TEST(Memory, OutsideTheAdapterAndTheBiosDataAreaReadsZero) {
  TestMachine test;
  test.machine.write8(0x12345, 0x99);
  EXPECT_EQ(test.machine.read8(0x12345), 0);
  // 3FFh and 500h are the addresses just outside the data area on either side.
  EXPECT_EQ(test.machine.read8(0x3FF), 0);
  EXPECT_EQ(test.machine.read8(0x500), 0);
  test.machine.write8(0x4F0, 0x99);
  EXPECT_EQ(test.machine.read8(0x4F0), 0x99) << "the BIOS data area is memory";
}

}  // namespace
}  // namespace vel3::machine::testing
