/*
 * Drives a display adapter through its ports, its memory windows and an explicit nanosecond clock,
 * then checks what can be read back, which plane bytes changed and which frames reach a front end.
 * Register and memory tests mostly run at time 0, since the order of accesses is what matters to
 * them. Frame tests move the clock with advance_to, which presents a frame when its vertical
 * retrace begins, and make their write at the point the beam has reached. Frame numbers count from
 * 0 and lines from the top of a frame, so a test must ask about frames in ascending order. The
 * last test replays one script of writes on many adapters to compare partial rendering with full
 * rendering.
 */
#include "machine/vga.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/vga_scan_layout.h"
#include "machine/vga_timing.h"
#include "recording_front_end.h"
#include "vga_test_mode.h"

namespace vel3::machine {
namespace {

using testing::kFontWindow;
using testing::kTextBuffer;
using testing::read_indexed;
using testing::RecordingFrontEnd;
using testing::write_indexed;

// These are index ports. The data port is the next one up, which write_indexed and read_indexed
// work out themselves.
constexpr std::uint16_t kSequencer = 0x3C4;
constexpr std::uint16_t kGraphics = 0x3CE;
constexpr std::uint16_t kCrtc = 0x3D4;

// Google Test builds a new fixture for each test, so no register, latch or clock state passes from
// one test to another.
class VgaTest : public ::testing::Test {
 protected:
  // Must stay declared before the reference below, because members are initialised in declaration
  // order and the reference binds to this object.
  std::unique_ptr<Vga> vga_ = std::make_unique<Vga>();
  Vga& vga = *vga_;
};

// Starts from mode 3 with blank cells (20h, 07h), so tests can rely on those values in planes 0
// and 1 and on the mode's CRTC values.
class TextModeTest : public VgaTest {
 protected:
  void SetUp() override { testing::set_up_text_screen(vga); }
};

// --- DAC ---------------------------------------------------------------------

TEST_F(VgaTest, DacWritesStepThroughRedGreenBlueAndOnToTheNextEntry) {
  // Six writes fill entries 5 and 6, three components each, so the write index then reads back as
  // 7. The read index has to be set separately before the values can be read.
  vga.write_port(0x3C8, 5, 0);
  for (std::uint8_t value : {1, 2, 3, 4, 5, 6}) {
    vga.write_port(0x3C9, value, 0);
  }
  EXPECT_EQ(vga.read_port(0x3C8, 0), 7);
  vga.write_port(0x3C7, 5, 0);
  for (std::uint8_t expected : {1, 2, 3, 4, 5, 6}) {
    EXPECT_EQ(vga.read_port(0x3C9, 0), expected);
  }
}

// The read index is eight bits wide: after the blue of entry 255 the next read returns the red of
// entry 0, here 40.
TEST_F(VgaTest, DacReadsStepThroughRedGreenBlueAndWrapAfterEntry255) {
  testing::set_dac(vga, 255, 10, 20, 30);
  testing::set_dac(vga, 0, 40, 50, 60);
  vga.write_port(0x3C7, 255, 0);
  for (std::uint8_t expected : {10, 20, 30, 40, 50, 60}) {
    EXPECT_EQ(vga.read_port(0x3C9, 0), expected);
  }
}

// Bits 6 and 7 are dropped rather than clamped: FFh becomes 3Fh, 40h becomes 00h and 3Fh stays as
// it is.
TEST_F(VgaTest, DacKeepsSixBitsOfEachComponent) {
  testing::set_dac(vga, 9, 0xFF, 0x40, 0x3F);
  vga.write_port(0x3C7, 9, 0);
  EXPECT_EQ(vga.read_port(0x3C9, 0), 0x3F);
  EXPECT_EQ(vga.read_port(0x3C9, 0), 0x00);
  EXPECT_EQ(vga.read_port(0x3C9, 0), 0x3F);
}

TEST_F(VgaTest, DacStateTellsWhetherTheLastIndexWrittenWasTheReadIndex) {
  vga.write_port(0x3C7, 3, 0);
  EXPECT_EQ(vga.read_port(0x3C7, 0), 0x03);
  vga.write_port(0x3C8, 3, 0);
  EXPECT_EQ(vga.read_port(0x3C7, 0), 0x00);
}

// Red and green are held back until blue completes the entry. Setting the read index after two
// writes abandons 30 and 31, so entry 4 still reads red 1.
TEST_F(VgaTest, DacEntryChangesOnlyWhenItsBlueComponentArrives) {
  testing::set_dac(vga, 4, 1, 2, 3);
  vga.write_port(0x3C8, 4, 0);
  vga.write_port(0x3C9, 30, 0);
  vga.write_port(0x3C9, 31, 0);
  vga.write_port(0x3C7, 4, 0);
  EXPECT_EQ(vga.read_port(0x3C9, 0), 1);
}

// --- Attribute controller ------------------------------------------------------

TEST_F(VgaTest, AttributeControllerTakesIndexThenDataOnOnePort) {
  // Port 3C0h alternates between index and data. Reading 3DAh first puts it in the index state,
  // without which the meaning of the first write would depend on earlier accesses.
  vga.read_port(0x3DA, 0);
  vga.write_port(0x3C0, 0x01, 0);
  vga.write_port(0x3C0, 0x15, 0);
  vga.write_port(0x3C0, 0x12, 0);
  vga.write_port(0x3C0, 0x0F, 0);
  // The fifth write is an index again, so 3C1h returns what the first pair stored in register 01h,
  // and the port now waits for data.
  vga.write_port(0x3C0, 0x01, 0);
  EXPECT_EQ(vga.read_port(0x3C1, 0), 0x15);
  EXPECT_EQ(vga.read_port(0x3C0, 0), 0x01);
  vga.write_port(0x3C0, 0x00, 0);  // data for index 01h, ending the pair
  vga.write_port(0x3C0, 0x12, 0);
  EXPECT_EQ(vga.read_port(0x3C1, 0), 0x0F);
}

TEST_F(VgaTest, ReadingInputStatus1SendsTheNextAttributeWriteToTheIndex) {
  vga.read_port(0x3DA, 0);
  vga.write_port(0x3C0, 0x02, 0);
  // Without this read the 03h below would be taken as data for register 02h. With it, 03h is an
  // index, 2Ah goes to register 03h and register 02h keeps 00h.
  vga.read_port(0x3DA, 0);
  vga.write_port(0x3C0, 0x03, 0);
  vga.write_port(0x3C0, 0x2A, 0);
  vga.write_port(0x3C0, 0x02, 0);
  EXPECT_EQ(vga.read_port(0x3C1, 0), 0x00);
  // The 02h written last was an index, so the port expects data. It has to be reset before 03h can
  // select a register.
  vga.read_port(0x3DA, 0);
  vga.write_port(0x3C0, 0x03, 0);
  EXPECT_EQ(vga.read_port(0x3C1, 0), 0x2A);
}

// --- CRT controller ----------------------------------------------------------------

// The read-modify-write of the line compare's high bits, as a program does it.
void set_line_compare(Vga& vga, int value) {
  // The ten-bit value is spread over three registers: bits 0-7 in 18h, bit 8 in bit 4 of 07h and
  // bit 9 in bit 6 of 09h. For 400 (190h) that gives 90h, a set bit 8 and a clear bit 9. The other
  // bits of 07h and 09h belong to other settings and must be written back unchanged.
  write_indexed(vga, kCrtc, 0x18, static_cast<std::uint8_t>(value & 0xFF));
  const std::uint8_t overflow = read_indexed(vga, kCrtc, 0x07);
  write_indexed(vga, kCrtc, 0x07,
                static_cast<std::uint8_t>((overflow & ~0x10) | ((value >> 4) & 0x10)));
  const std::uint8_t maximum_scan_line = read_indexed(vga, kCrtc, 0x09);
  write_indexed(vga, kCrtc, 0x09,
                static_cast<std::uint8_t>((maximum_scan_line & ~0x40) | ((value >> 3) & 0x40)));
}

// The address counts character cells, not bytes of the text buffer, so 80 moves the picture up by
// one row.
void set_start_address(Vga& vga, std::uint16_t address) {
  write_indexed(vga, kCrtc, 0x0C, static_cast<std::uint8_t>(address >> 8));
  write_indexed(vga, kCrtc, 0x0D, static_cast<std::uint8_t>(address & 0xFF));
}

// The mode leaves both high bits set, so 07h stays 1Fh while 09h falls from 4Fh to 0Fh. Setting 0
// then clears bit 8 as well, taking 07h to 0Fh.
TEST_F(TextModeTest, LineCompare400SetsItsBit8AndClearsItsBit9) {
  set_line_compare(vga, 400);
  EXPECT_EQ(read_indexed(vga, kCrtc, 0x18), 0x90);
  EXPECT_EQ(read_indexed(vga, kCrtc, 0x07), 0x1F);
  EXPECT_EQ(read_indexed(vga, kCrtc, 0x09), 0x0F);
  set_line_compare(vga, 0);
  EXPECT_EQ(read_indexed(vga, kCrtc, 0x07), 0x0F);
  EXPECT_EQ(read_indexed(vga, kCrtc, 0x09), 0x0F);
}

// Bit 7 of register 11h write-protects the low CRTC registers. Writing 00h to 07h then clears just
// bit 4, from 1Fh to 0Fh, which is why set_line_compare works without unlocking. Writing 0Eh to
// 11h clears the protection, and register 01h accepts 27h.
TEST_F(TextModeTest, ProtectedCrtcRegistersKeepAllButTheLineCompareBit) {
  ASSERT_NE(read_indexed(vga, kCrtc, 0x11) & 0x80, 0);
  write_indexed(vga, kCrtc, 0x07, 0x00);
  EXPECT_EQ(read_indexed(vga, kCrtc, 0x07), 0x0F);
  write_indexed(vga, kCrtc, 0x01, 0x27);
  EXPECT_EQ(read_indexed(vga, kCrtc, 0x01), 0x4F);
  write_indexed(vga, kCrtc, 0x11, 0x0E);
  write_indexed(vga, kCrtc, 0x01, 0x27);
  EXPECT_EQ(read_indexed(vga, kCrtc, 0x01), 0x27);
}

TEST_F(VgaTest, CrtcAnswersAtMonochromePortsOnlyWhileIoAddressSelectIsClear) {
  write_indexed(vga, 0x3B4, 0x0E, 0x12);
  EXPECT_EQ(read_indexed(vga, 0x3D4, 0x0E), 0x12);
  // Bit 0 of 67h is the I/O address select. The register is written at 3C2h but read back at 3CCh.
  // Once the bit is set, a write through 3B4h is ignored and 3B5h reads FFh.
  vga.write_port(0x3C2, 0x67, 0);
  EXPECT_EQ(vga.read_port(0x3CC, 0), 0x67);
  write_indexed(vga, 0x3B4, 0x0E, 0x34);
  EXPECT_EQ(read_indexed(vga, 0x3D4, 0x0E), 0x12);
  EXPECT_EQ(vga.read_port(0x3B5, 0), 0xFF);
}

// Each screen row's first character, with row n of memory holding 'A' + n.
std::string first_characters(const Vga& vga) {
  // The array holds 25 rows of 80 cells, two bytes each with the character first, so consecutive
  // rows start 160 bytes apart.
  const std::array<std::uint8_t, 4000> cells = vga.visible_cells();
  std::string rows;
  for (int row = 0; row < 25; ++row) {
    rows += static_cast<char>(cells[row * 160]);
  }
  return rows;
}

// Labels the first cell of 52 memory rows, 'A' to 't', more than twice the 25 shown. A start
// address of 2000, row 25, therefore still finds labelled rows, 'Z' to 'r'.
class ShownRowsTest : public TextModeTest {
 protected:
  void SetUp() override {
    TextModeTest::SetUp();
    for (int row = 0; row < 52; ++row) {
      testing::put_cell(vga, row * 80, static_cast<std::uint8_t>('A' + row), 0x07);
    }
  }
};

TEST_F(ShownRowsTest, StartAddressAndPresetRowScanRoundToWholeRows) {
  struct Case {
    std::uint16_t start_address;
    std::uint8_t preset_row_scan;
    const char* rows;
  };
  // Rows are 16 lines high, so a preset row scan below 8 rounds down to the row at the start
  // address and 8 rounds up. Start 80 with preset 7 begins at 'B', with preset 8 at 'C'.
  const Case cases[] = {
      {0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXY"},     {80, 4, "BCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {80, 7, "BCDEFGHIJKLMNOPQRSTUVWXYZ"},    {80, 8, "CDEFGHIJKLMNOPQRSTUVWXYZ["},
      {2000, 0, "Z[\\]^_`abcdefghijklmnopqr"},
  };
  for (const Case& c : cases) {
    set_start_address(vga, c.start_address);
    write_indexed(vga, kCrtc, 0x08, c.preset_row_scan);
    EXPECT_EQ(first_characters(vga), c.rows)
        << "start " << c.start_address << ", preset row scan " << int{c.preset_row_scan};
  }
}

TEST_F(ShownRowsTest, RowsBelowTheSplitComeFromAddressZero) {
  struct Case {
    int line_compare;
    const char* rows;
  };
  // The line compare is the last line above the split. With 100, six rows of 16 lines (96) fit
  // above it, 'B' to 'G', and then memory restarts at 'A'. With 0 the whole text comes from
  // address 0, while 399 and 400 leave no split within the 400 shown lines.
  const Case cases[] = {
      {100, "BCDEFGABCDEFGHIJKLMNOPQRS"},
      {0, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
      {399, "BCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {400, "BCDEFGHIJKLMNOPQRSTUVWXYZ"},
  };
  set_start_address(vga, 80);
  // Stays set for all the cases, which shows that a preset of 4 moves neither the rows above the
  // split nor those below it by a whole row.
  write_indexed(vga, kCrtc, 0x08, 4);
  for (const Case& c : cases) {
    set_line_compare(vga, c.line_compare);
    EXPECT_EQ(first_characters(vga), c.rows) << "line compare " << c.line_compare;
  }
}

TEST_F(TextModeTest, TheLinesShowingCellsAreThoseOfTheirRowsWhereverTheyAreShown) {
  struct Case {
    const char* name;
    std::uint16_t start_address;
    int line_compare;
    CellSpan cells;
    std::optional<FrameLines> lines;
  };
  const Case cases[] = {
      {"row 0", 0, 1023, {0, 79}, FrameLines{0, 15}},
      {"one cell of the last row", 0, 1023, {1999, 1999}, FrameLines{384, 399}},
      {"the end of row 2 and the start of row 3", 0, 1023, {170, 250}, FrameLines{32, 63}},
      {"cells below the screen", 0, 1023, {2000, 3000}, std::nullopt},
      {"scrolled by a row", 80, 1023, {80, 80}, FrameLines{0, 15}},
      {"below a split", 800, 199, {0, 0}, FrameLines{200, 215}},
      {"a row running past the end of the planes", 65500, 1023, {10, 10}, FrameLines{0, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_start_address(vga, c.start_address);
    set_line_compare(vga, c.line_compare);
    const std::optional<FrameLines> lines =
        lines_showing(lay_out_scan_lines(vga.display_registers()), c.cells);
    // Has to stop the case on a mismatch, because the comparison below dereferences the expected
    // lines.
    ASSERT_EQ(lines.has_value(), c.lines.has_value());
    if (lines) {
      EXPECT_EQ(lines->first, c.lines->first);
      EXPECT_EQ(lines->last, c.lines->last);
    }
  }
}

// --- Memory ------------------------------------------------------------------------

TEST_F(TextModeTest, TextBufferPutsCharactersInPlane0AndAttributesInPlane1) {
  // Even addresses go to plane 0 and odd ones to plane 1, both at half the buffer offset. The last
  // pair, 7FFEh and 7FFFh, lands at 16383 in each plane.
  vga.write_memory(kTextBuffer + 0, 'A');
  vga.write_memory(kTextBuffer + 1, 0x1E);
  vga.write_memory(kTextBuffer + 0x7FFE, 'Z');
  vga.write_memory(kTextBuffer + 0x7FFF, 0x4F);
  EXPECT_EQ(vga.plane_byte(0, 0), 'A');
  EXPECT_EQ(vga.plane_byte(1, 0), 0x1E);
  EXPECT_EQ(vga.plane_byte(0, 16383), 'Z');
  EXPECT_EQ(vga.plane_byte(1, 16383), 0x4F);
  EXPECT_EQ(vga.read_memory(kTextBuffer + 0x7FFE), 'Z');
  EXPECT_EQ(vga.read_memory(kTextBuffer + 0x7FFF), 0x4F);
  // Address A0000h lies outside the window that text mode opens, so the read gives FFh.
  EXPECT_EQ(vga.read_memory(kFontWindow), 0xFF);
}

TEST_F(TextModeTest, TextBufferLeavesTheFontPlaneAlone) {
  // The glyph byte is at plane offset 2083. The two writes try it both as a buffer offset and,
  // doubled, as the plane offset of a cell, so a stray write to plane 2 by either route would
  // show.
  const std::uint8_t glyph_byte = vga.plane_byte(2, 'A' * 32 + 3);
  vga.write_memory(kTextBuffer + 'A' * 32 + 3, 0x00);
  vga.write_memory(kTextBuffer + ('A' * 32 + 3) * 2, 0x00);
  EXPECT_EQ(vga.plane_byte(2, 'A' * 32 + 3), glyph_byte);
}

TEST_F(TextModeTest, GlyphLoadingSequenceOpensPlane2AtA000) {
  // With the font open, window offsets map directly onto plane 2, up to FFFFh. Planes 0 and 1 must
  // keep their blank cell at the same offset, and B8000h no longer answers reads.
  testing::open_font_memory(vga);
  vga.write_memory(kFontWindow + 99 * 32 + 5, 0x10);
  vga.write_memory(kFontWindow + 0xFFFF, 0x5A);
  EXPECT_EQ(vga.plane_byte(2, 99 * 32 + 5), 0x10);
  EXPECT_EQ(vga.plane_byte(2, 0xFFFF), 0x5A);
  EXPECT_EQ(vga.read_memory(kFontWindow + 99 * 32 + 5), 0x10);
  EXPECT_EQ(vga.plane_byte(0, 99 * 32 + 5), 0x20);
  EXPECT_EQ(vga.plane_byte(1, 99 * 32 + 5), 0x07);
  EXPECT_EQ(vga.read_memory(kTextBuffer), 0xFF);
  vga.write_memory(kTextBuffer, 0x00);
  EXPECT_EQ(vga.plane_byte(2, 0x8000), 0x00);

  testing::close_font_memory(vga);
  // Odd and even addressing is back, so buffer offsets 2 and 3 are cell 1 in planes 0 and 1, while
  // the font byte written earlier survives.
  vga.write_memory(kTextBuffer + 2, 'Q');
  vga.write_memory(kTextBuffer + 3, 0x70);
  EXPECT_EQ(vga.plane_byte(0, 1), 'Q');
  EXPECT_EQ(vga.plane_byte(1, 1), 0x70);
  EXPECT_EQ(vga.read_memory(kTextBuffer + 2), 'Q');
  EXPECT_EQ(vga.plane_byte(2, 99 * 32 + 5), 0x10);
  EXPECT_EQ(vga.read_memory(kFontWindow), 0xFF);
}

TEST_F(TextModeTest, MapMaskChoosesThePlanesAWriteReaches) {
  // Mask 01h leaves plane 0 alone open, so the odd address still selects plane 1 but the attribute
  // stays 07h.
  write_indexed(vga, kSequencer, 0x02, 0x01);
  vga.write_memory(kTextBuffer + 0, 'X');
  vga.write_memory(kTextBuffer + 1, 0x4E);
  EXPECT_EQ(vga.plane_byte(0, 0), 'X');
  EXPECT_EQ(vga.plane_byte(1, 0), 0x07);

  testing::open_font_memory(vga);
  // 0Bh is 1011 in binary: planes 0, 1 and 3 take the byte and plane 2 keeps its own.
  write_indexed(vga, kSequencer, 0x02, 0x0B);
  vga.write_memory(kFontWindow + 0x1234, 0x99);
  EXPECT_EQ(vga.plane_byte(0, 0x1234), 0x99);
  EXPECT_EQ(vga.plane_byte(1, 0x1234), 0x99);
  EXPECT_NE(vga.plane_byte(2, 0x1234), 0x99);
  EXPECT_EQ(vga.plane_byte(3, 0x1234), 0x99);
}

TEST_F(TextModeTest, MemoryMapSelectChoosesTheWindow) {
  struct Case {
    std::uint8_t map;
    std::uint32_t address;
    bool reached;
  };
  // Each window is probed at its edges and just outside them: 128 KiB at A0000h, 64 KiB at A0000h,
  // 32 KiB at B0000h and 32 KiB at B8000h.
  const Case cases[] = {
      {0, 0xA0000, true}, {0, 0xBFFFF, true},  {0, 0x9FFFF, false}, {0, 0xC0000, false},
      {1, 0xA0000, true}, {1, 0xAFFFF, true},  {1, 0xB0000, false}, {2, 0xB0000, true},
      {2, 0xB7FFF, true}, {2, 0xAFFFF, false}, {2, 0xB8000, false}, {3, 0xB8000, true},
      {3, 0xBFFFF, true}, {3, 0xB7FFF, false},
  };
  testing::open_font_memory(vga);
  for (const Case& c : cases) {
    // The map select is bits 2 and 3 of the register, hence the shift.
    write_indexed(vga, kGraphics, 0x06, static_cast<std::uint8_t>(c.map << 2));
    vga.write_memory(c.address, 0x3C);
    EXPECT_EQ(vga.read_memory(c.address) == 0x3C, c.reached)
        << "map " << int{c.map} << " address " << std::hex << c.address;
    // Clears the marker, so that a later case reaching the same plane byte cannot read 3Ch left by
    // this one.
    vga.write_memory(c.address, 0x00);
  }
}

TEST_F(TextModeTest, WriteMode0MergesSetResetAndLatchesThroughTheBitMask) {
  testing::open_font_memory(vga);
  vga.write_memory(kFontWindow + 0x100, 0xF0);
  vga.read_memory(kFontWindow + 0x100);  // loads the latches
  // Mask 0Fh takes the low four bits from the written byte and the high four from the latch: F0h
  // and 05h give F5h. This depends on the read above, since the latches would otherwise not hold
  // F0h.
  write_indexed(vga, kGraphics, 0x08, 0x0F);
  vga.write_memory(kFontWindow + 0x100, 0x05);
  EXPECT_EQ(vga.plane_byte(2, 0x100), 0xF5);
  // Bit 2 stands for plane 2 in both registers: enabled in 01h, its value 1 in 00h replaces the
  // written 00h with FFh. The bit mask still applies, so the latch gives Fh for the high half and
  // set/reset gives Fh for the low half.
  write_indexed(vga, kGraphics, 0x00, 0x04);
  write_indexed(vga, kGraphics, 0x01, 0x04);
  vga.write_memory(kFontWindow + 0x100, 0x00);
  EXPECT_EQ(vga.plane_byte(2, 0x100), 0xFF);
}

// --- Frame timing ----------------------------------------------------------------------

TEST(VgaTiming, RetraceCoversLines412And413OfEveryFrame) {
  Vga vga;
  struct Case {
    std::int64_t line;
    bool retrace;
  };
  // Covers both sides of the retrace in the first frame, the second and frame 700, where an error
  // accumulated per frame or per line would have grown large enough to show.
  const Case cases[] = {{0, false},        {411, false},       {412, true},
                        {413, true},       {414, false},       {448, false},
                        {449 + 412, true}, {449 + 414, false}, {449 * 700 + 413, true}};
  for (const Case& c : cases) {
    const MachineTime start = line_start_time(c.line);
    EXPECT_EQ(vga.in_vertical_retrace(start), c.retrace) << "line " << c.line;
    // Times are whole nanoseconds, so one before the next line's start is the last instant of this
    // line. Bit 3 of port 3DAh must agree with the direct query.
    EXPECT_EQ(vga.in_vertical_retrace(line_start_time(c.line + 1) - 1), c.retrace)
        << "end of line " << c.line;
    EXPECT_EQ((vga.read_port(0x3DA, start) & 0x08) != 0, c.retrace) << "line " << c.line;
  }
  EXPECT_FALSE(vga.in_vertical_retrace(line_start_time(412) - 1));
}

// Line starts are rounded up to whole nanoseconds, and scan_line_at must invert that exactly: the
// start belongs to the new line and one nanosecond earlier to the old one.
TEST(VgaTiming, LinesLastNineHundredDotsOfTheDotClock) {
  EXPECT_EQ(line_start_time(kLinesPerFrame),
            static_cast<MachineTime>(std::ceil(Vga::kFramePeriodNs)));
  EXPECT_EQ(scan_line_at(line_start_time(1234567)), 1234567);
  EXPECT_EQ(scan_line_at(line_start_time(1234567) - 1), 1234566);
}

TEST(VgaTiming, DisplayDisabledOutsideTheShownDotsAndLines) {
  Vga vga;
  struct Case {
    std::int64_t line;
    int dot;
    bool disabled;
  };
  const Case cases[] = {{0, 0, false},    {0, 719, false}, {0, 720, true},  {0, 899, true},
                        {399, 10, false}, {400, 10, true}, {448, 10, true}, {449, 10, false}};
  for (const Case& c : cases) {
    // Turns a dot into time at 28.322 MHz, about 35.3 ns each, rounding up so that the instant
    // never falls before the dot. Dot 720 comes about 25,422 ns into its line.
    const auto time = static_cast<MachineTime>(
        std::ceil(static_cast<double>(line_start_time(c.line)) + c.dot * 1e9 / 28'322'000.0));
    EXPECT_EQ(vga.read_port(0x3DA, time) & 0x01, c.disabled ? 1 : 0)
        << "line " << c.line << " dot " << c.dot;
  }
}

TEST(VgaTiming, PresentsSeventyFramesInTheFirstSecond) {
  Vga vga;
  RecordingFrontEnd front_end;
  for (MachineTime now = 0; now <= 1'000'000'000; now += 1'000'000) {
    vga.advance_to(now, front_end);
  }
  // A frame lasts 449 lines of 900 dots, about 14.268 ms, and the first retrace begins at about
  // 13.09 ms. The 70th therefore begins at about 997.6 ms and the 71st falls after the second is
  // over.
  ASSERT_EQ(front_end.frames.size(), 70u);
  for (std::size_t i = 0; i < front_end.frames.size(); ++i) {
    const testing::PresentedFrameRecord& frame = front_end.frames[i];
    EXPECT_EQ(frame.number, i);
    // The recorded time is the first nanosecond of the retrace, not the end of the 1 ms step that
    // happened to pass it.
    EXPECT_TRUE(vga.in_vertical_retrace(frame.time));
    EXPECT_FALSE(vga.in_vertical_retrace(frame.time - 1));
  }
}

TEST(VgaTiming, OneLongAdvancePresentsEveryFrameOnTheWay) {
  Vga vga;
  RecordingFrontEnd front_end;
  vga.advance_to(10'000'000'000, front_end);
  // Frame 699 is presented at about 9.9865 s and frame 700 would come at about 10.0007 s, just
  // outside the advance.
  EXPECT_EQ(front_end.frames.size(), 700u);
  EXPECT_EQ(front_end.frames.back().number, 699u);
}

TEST(VgaTiming, FrameIsPresentedTheMomentItsRetraceBegins) {
  Vga vga;
  RecordingFrontEnd front_end;
  const MachineTime retrace = line_start_time(449 * 3 + 412);
  vga.advance_to(retrace - 1, front_end);
  EXPECT_EQ(front_end.frames.size(), 3u);
  vga.advance_to(retrace, front_end);
  ASSERT_EQ(front_end.frames.size(), 4u);
  EXPECT_EQ(front_end.frames.back().time, retrace);
}

// --- What counts as a change ----------------------------------------------------------------

// Frames 0 and 1 are presented first: the mode set's DAC writes land on
// line 1 of frame 0, so frame 1 is the first that shows the settled screen.
class ChangedFramesTest : public TextModeTest {
 protected:
  // Presents frames 0 and 1 after the mode set, so that tests start with frame 2 next and a
  // settled frame to compare it with.
  void SetUp() override {
    TextModeTest::SetUp();
    frame_changed(1);
  }

  // Presents frames up to and including `frame`; returns whether it changed.
  bool frame_changed(std::uint64_t frame) {
    // Advances exactly to the retrace where the frame is presented. Skipped frames are presented
    // too, but the answer is that of the newest one, so calls must go forward in time.
    vga.advance_to(line_start_time(first_line_of_frame(frame) + kRetraceStartLine), front_end);
    return front_end.frames.back().changed;
  }
  MachineTime start_of(std::uint64_t frame) { return line_start_time(first_line_of_frame(frame)); }
  RecordingFrontEnd front_end;
};

TEST_F(ChangedFramesTest, UntouchedScreenIsUnchangedAfterItsFirstFrame) {
  for (std::uint64_t frame = 2; frame < 100; ++frame) {
    EXPECT_FALSE(frame_changed(frame)) << "frame " << frame;
  }
}

// A change is judged by value, not by access: the cell is already 20h with 07h, the start address
// is already 0 and DAC entry 7 already holds 42, 42, 42.
TEST_F(ChangedFramesTest, WritingWhatIsAlreadyThereChangesNothing) {
  testing::put_cell(vga, 0, 0x20, 0x07);
  write_indexed(vga, kCrtc, 0x0C, 0x00, start_of(1) + 1000);
  testing::set_dac(vga, 7, 42, 42, 42, start_of(1) + 1000);
  EXPECT_FALSE(frame_changed(2));
}

// Each frame is compared with the one before it. Frame 2 is the first with the 'x', and frame 3
// shows the same again.
TEST_F(ChangedFramesTest, MemoryWriteChangesTheNextFrameOnly) {
  testing::put_cell(vga, 10, 'x', 0x07);
  EXPECT_TRUE(frame_changed(2));
  EXPECT_FALSE(frame_changed(3));
}

TEST_F(ChangedFramesTest, RegisterWriteShowsFromTheFrameAfterIt) {
  // The clock is moved first, so that the write really falls inside frame 2. The preset row scan
  // is taken up at the start of a frame, so frame 2 keeps the old value.
  vga.advance_to(start_of(2) + 1000, front_end);
  write_indexed(vga, kCrtc, 0x08, 3, start_of(2) + 1000);
  EXPECT_FALSE(frame_changed(2));
  EXPECT_TRUE(frame_changed(3));
  EXPECT_FALSE(frame_changed(4));
}

TEST_F(ChangedFramesTest, StartAddressShowsFromTheFrameAfterTheRetraceThatLatchesIt) {
  vga.advance_to(start_of(2) + 1000, front_end);
  set_start_address(vga, 80);
  EXPECT_FALSE(frame_changed(2));
  EXPECT_TRUE(frame_changed(3));
  EXPECT_FALSE(frame_changed(4));
}

TEST_F(ChangedFramesTest, DacWriteChangesTheFrameItLandsInAndTheNext) {
  const MachineTime line_200 = line_start_time(first_line_of_frame(2) + 200);
  vga.advance_to(line_200, front_end);
  testing::set_dac(vga, 0, 63, 63, 63, line_200);
  EXPECT_TRUE(frame_changed(2));
  EXPECT_TRUE(frame_changed(3));
  EXPECT_FALSE(frame_changed(4));
}

TEST_F(ChangedFramesTest, DacWriteAfterTheLastShownLineChangesTheNextFrame) {
  // Ten nanoseconds into the retrace, frame 2 has already been presented, so the new colour can
  // first count in frame 3.
  const MachineTime in_retrace = line_start_time(first_line_of_frame(2) + kRetraceStartLine) + 10;
  vga.advance_to(in_retrace, front_end);
  testing::set_dac(vga, 0, 63, 63, 63, in_retrace);
  EXPECT_TRUE(frame_changed(3));
  EXPECT_FALSE(frame_changed(4));
}

// Where in frame 2 the beam is when a write comes, and which frames change.
struct MidFrameCase {
  const char* name;
  int line;
  bool frame_2_changes;
  bool frame_3_changes;
};

// Google Test finds this by argument-dependent lookup and prints the case's name instead of its
// raw bytes.
void PrintTo(const MidFrameCase& c, std::ostream* out) {
  *out << c.name;
}

class ChangedFramesMidFrame : public ChangedFramesTest,
                              public ::testing::WithParamInterface<MidFrameCase> {};

// A frame drawn with a change halfway down differs from the frame before it
// and from the one after it, even when the change is undone before the end.
TEST_P(ChangedFramesMidFrame, MemoryWriteChangesTheFramesThatShowIt) {
  const MidFrameCase& c = GetParam();
  const MachineTime when = line_start_time(first_line_of_frame(2) + c.line) + 1000;
  vga.advance_to(when, front_end);
  testing::put_cell(vga, 0, 'x', 0x07, when);
  EXPECT_EQ(frame_changed(2), c.frame_2_changes);
  EXPECT_EQ(frame_changed(3), c.frame_3_changes);
  EXPECT_FALSE(frame_changed(4));
}

TEST_P(ChangedFramesMidFrame, RegisterWriteUndoneInTheSameFrameChangesTheFramesThatShowIt) {
  const MidFrameCase& c = GetParam();
  const MachineTime when = line_start_time(first_line_of_frame(2) + c.line) + 1000;
  vga.advance_to(when, front_end);
  // Cuts the row height from 16 lines to 8 for two lines. Unlike the preset row scan, this
  // register acts in the middle of a frame.
  write_indexed(vga, kCrtc, 0x09, 0x07, when);
  const MachineTime line_after = line_start_time(first_line_of_frame(2) + c.line + 2);
  vga.advance_to(line_after, front_end);
  // Restores the mode's own value. Bit 6 is bit 9 of the line compare, so 0Fh would leave a
  // different split behind.
  write_indexed(vga, kCrtc, 0x09, 0x4F, line_after);
  EXPECT_EQ(frame_changed(2), c.frame_2_changes);
  // Uses the expectation for frame 2 on purpose: nothing of the write remains, so frame 3 differs
  // only if frame 2 showed the band. A memory write stays, and so needs its own expectation.
  EXPECT_EQ(frame_changed(3), c.frame_2_changes) << "the frame after the band shows none";
  EXPECT_FALSE(frame_changed(4));
}

INSTANTIATE_TEST_SUITE_P(Lines, ChangedFramesMidFrame,
                         ::testing::Values(MidFrameCase{"halfway_down", 200, true, true},
                                           MidFrameCase{"on_the_last_shown_line", 398, true, true},
                                           MidFrameCase{"below_the_shown_lines", 402, false, true}),
                         [](const ::testing::TestParamInfo<MidFrameCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST_F(ChangedFramesTest, VisibleCursorChangesEveryEightFrames) {
  // Bit 5 of the cursor start register hides the cursor. 0Dh clears it, so frame 2 changes as the
  // cursor appears, and after that frames 8, 16, 24 and 32 change as it blinks.
  write_indexed(vga, kCrtc, 0x0A, 0x0D);
  EXPECT_TRUE(frame_changed(2));
  for (std::uint64_t frame = 3; frame < 40; ++frame) {
    EXPECT_EQ(frame_changed(frame), frame % 8 == 0) << "frame " << frame;
  }
}

TEST_F(ChangedFramesTest, CursorOffTheScreenChangesNothing) {
  write_indexed(vga, kCrtc, 0x0A, 0x0D);
  write_indexed(vga, kCrtc, 0x0E, 0x20);  // cell 8192, far below the shown rows
  frame_changed(2);
  for (std::uint64_t frame = 3; frame < 20; ++frame) {
    EXPECT_FALSE(frame_changed(frame)) << "frame " << frame;
  }
}

TEST_F(ChangedFramesTest, BlinkingCellChangesEverySixteenFramesWhileBlinkIsEnabled) {
  // Bit 7 of attribute 8Fh asks for blinking, so frames 16 and 32 change.
  testing::put_cell(vga, 1990, 'b', 0x8F);
  EXPECT_TRUE(frame_changed(2));
  for (std::uint64_t frame = 3; frame < 48; ++frame) {
    EXPECT_EQ(frame_changed(frame), frame % 16 == 0) << "frame " << frame;
  }
  vga.advance_to(start_of(48) + 10, front_end);
  // 04h clears bit 3, the blink enable, in the mode control register. Frame 49 takes in the
  // switch, and the loop after it passes frame 64, where a blinking cell would have changed.
  testing::write_attribute(vga, 0x10, 0x04);
  frame_changed(49);
  for (std::uint64_t frame = 50; frame < 70; ++frame) {
    EXPECT_FALSE(frame_changed(frame)) << "frame " << frame;
  }
}

// Which lines of frames 2 and 3 may differ from the frame before, after a
// write made while the beam draws frame 2 (or before it).
TEST_F(ChangedFramesTest, TheLinesThatMayChangeAreThoseShowingWhatWasWritten) {
  struct Case {
    const char* name;
    int line;
    std::function<void(Vga&, MachineTime)> write;
    std::optional<FrameLines> frame_2;
    std::optional<FrameLines> frame_3;
  };
  // Line -1 means just before frame 2 begins. No value means that no line may have changed, and a
  // default FrameLines is expected for writes not tied to particular rows, such as a glyph or a
  // colour.
  const Case cases[] = {
      {"a cell of row 10, before the frame", -1,
       [](Vga& vga, MachineTime when) { testing::put_cell(vga, 10 * 80 + 5, 'x', 0x07, when); },
       FrameLines{160, 175}, std::nullopt},
      // Row 2 is drawn before the write, row 20 after it: the frame after
      // shows row 2 as it now is.
      {"cells of rows 2 and 20, halfway down", 200,
       [](Vga& vga, MachineTime when) {
         testing::put_cell(vga, 2 * 80, 'x', 0x07, when);
         testing::put_cell(vga, 20 * 80, 'x', 0x07, when);
       },
       FrameLines{32, 335}, FrameLines{32, 335}},
      {"a cell no line shows", -1,
       [](Vga& vga, MachineTime when) { testing::put_cell(vga, 5000, 'x', 0x07, when); },
       std::nullopt, std::nullopt},
      {"a glyph", -1, [](Vga& vga, MachineTime) { vga.set_plane_byte(2, 'A' * 32 + 3, 0x55); },
       FrameLines{}, std::nullopt},
      {"the preset row scan, halfway down", 200,
       [](Vga& vga, MachineTime when) { write_indexed(vga, kCrtc, 0x08, 3, when); }, std::nullopt,
       FrameLines{}},
      {"the place of the hidden cursor, halfway down", 200,
       [](Vga& vga, MachineTime when) { write_indexed(vga, kCrtc, 0x0F, 0x55, when); },
       std::nullopt, std::nullopt},
      {"a DAC entry, halfway down", 200,
       [](Vga& vga, MachineTime when) { testing::set_dac(vga, 0, 63, 63, 63, when); }, FrameLines{},
       FrameLines{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over with a new mode set and frames 0 and 1. The front end keeps the
    // records of earlier cases, so the checks look at its newest one.
    vga.reset();
    SetUp();
    const MachineTime when =
        c.line < 0 ? start_of(2) - 1000 : line_start_time(first_line_of_frame(2) + c.line) + 1000;
    vga.advance_to(when, front_end);
    c.write(vga, when);
    frame_changed(2);
    EXPECT_EQ(front_end.frames.back().changed_lines, c.frame_2) << "frame 2";
    frame_changed(3);
    EXPECT_EQ(front_end.frames.back().changed_lines, c.frame_3) << "frame 3";
  }
}

// A front end that keeps the picture of every frame presented, so that the
// adapter renders each only where it may have changed.
class EveryPictureFrontEnd final : public FrontEnd {
 public:
  // Asks for the image during the call and for every frame, so a picture's position in the vector
  // is its frame number.
  void present(const PresentedFrame& frame) override { pictures.push_back(frame.image()); }
  void synchronize(MachineTime, Keyboard&) override {}
  // Returns at once without letting any machine time pass.
  MachineTime wait_for_key(MachineTime now, Keyboard&, KeyWait) override { return now; }

  std::vector<FrameImage> pictures;
};

// Writes of every kind, some while the beam draws, from frame 2 to frame 11.
void WriteThroughFrames(Vga& vga, FrontEnd& front_end, std::uint64_t last_frame) {
  struct Write {
    std::uint64_t frame;
    int line;
    std::function<void(Vga&, MachineTime)> write;
  };
  // Must stay sorted by frame and line, because the clock only moves forward and the loop stops at
  // the first write past the last frame.
  const Write writes[] = {
      {2, 0,
       [](Vga& vga, MachineTime when) {
         for (int column = 0; column < 80; column += 3)
           testing::put_cell(vga, 3 * 80 + column, 'a' + column % 26, 0x1E, when);
       }},
      {3, 200,
       [](Vga& vga, MachineTime when) {
         testing::put_cell(vga, 2 * 80 + 4, 'x', 0x4F, when);
         testing::put_cell(vga, 20 * 80 + 4, 'y', 0x2F, when);
       }},
      {4, 10, [](Vga& vga, MachineTime) { vga.set_plane_byte(2, 'r' * 32 + 5, 0xFF); }},
      // Shown in frame 5 and undone after its row was drawn.
      {5, 100,
       [](Vga& vga, MachineTime when) { testing::put_cell(vga, 10 * 80, 'z', 0x70, when); }},
      {5, 300,
       [](Vga& vga, MachineTime when) { testing::put_cell(vga, 10 * 80, ' ', 0x07, when); }},
      {7, 50, [](Vga& vga, MachineTime) { set_start_address(vga, 80); }},
      {9, 390,
       [](Vga& vga, MachineTime when) { testing::put_cell(vga, 25 * 80, 'w', 0x0F, when); }},
      {10, 120, [](Vga& vga, MachineTime when) { testing::set_dac(vga, 7, 63, 0, 0, when); }},
      {11, 0,
       [](Vga& vga, MachineTime when) { testing::put_cell(vga, 24 * 80 + 8, 'b', 0x8E, when); }},
  };
  for (const Write& w : writes) {
    if (w.frame > last_frame)
      break;
    const MachineTime when = line_start_time(first_line_of_frame(w.frame) + w.line) + 1000;
    vga.advance_to(when, front_end);
    w.write(vga, when);
  }
  // Runs on to the last frame's retrace, without which that frame would not be presented.
  vga.advance_to(line_start_time(first_line_of_frame(last_frame) + kRetraceStartLine), front_end);
}

TEST(ChangedFrames, APictureRenderedOnlyWhereItMayHaveChangedIsThePictureRenderedWhole) {
  // Far enough to include frame 16, where the blinking cell written in frame 11 changes phase.
  constexpr std::uint64_t kLastFrame = 20;
  Vga vga;
  testing::set_up_text_screen(vga);
  EveryPictureFrontEnd every_picture;
  WriteThroughFrames(vga, every_picture, kLastFrame);
  // Guards the indexing below, which takes picture n to be frame n.
  ASSERT_EQ(every_picture.pictures.size(), kLastFrame + 1);
  for (std::uint64_t frame = 2; frame <= kLastFrame; ++frame) {
    // An adapter asked for no picture before renders it whole.
    Vga whole;
    testing::set_up_text_screen(whole);
    // Keeps the picture of this frame alone, so the second adapter has no earlier picture to build
    // on.
    RecordingFrontEnd one_picture(frame);
    WriteThroughFrames(whole, one_picture, frame);
    // Compares inside EXPECT_TRUE, so a failure names the frame without printing two whole pixel
    // buffers.
    EXPECT_TRUE(every_picture.pictures[frame].rgba == one_picture.kept_picture->rgba)
        << "frame " << frame;
  }
}

}  // namespace
}  // namespace vel3::machine
