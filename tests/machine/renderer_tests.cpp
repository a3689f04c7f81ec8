/*
 * Checks the picture the VGA model draws from text memory, fonts and registers, partly against
 * golden images and partly by single pixels. State is set through port and memory writes, then
 * drawn in one of two ways: at once from the present state, or by moving machine time to a frame's
 * retrace and taking the picture handed to a recording front end. The second way shows blinking
 * and writes made while the beam is under way. In those tests the clock is moved to the moment of
 * a write before the write is made, so that the lines already passed keep their old look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "golden_image.h"
#include "machine/renderer.h"
#include "machine/vga.h"
#include "machine/vga_timing.h"
#include "recording_front_end.h"
#include "vga_test_mode.h"

namespace vel3::machine {
namespace {

using testing::matches_golden;
using testing::put_cell;
using testing::put_text;
using testing::RecordingFrontEnd;
using testing::write_indexed;

using Rgb = std::array<std::uint8_t, 3>;

// These are index ports; the data port of each lies one higher, at 3C5h and 3D5h.
constexpr std::uint16_t kSequencer = 0x3C4;
constexpr std::uint16_t kCrtc = 0x3D4;
// Holds for 9-dot cells of 16 lines; tests that change the cell's width or height read pixels by
// their screen position instead.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

// Text colours 0, 7, 1 and 15 through the standard DAC, whose level 42 widens to AAh and 63 to
// FFh.
constexpr Rgb kBlack = {0x00, 0x00, 0x00};
constexpr Rgb kLightGrey = {0xAA, 0xAA, 0xAA};
constexpr Rgb kBlue = {0x00, 0x00, 0xAA};
constexpr Rgb kWhite = {0xFF, 0xFF, 0xFF};

// The image holds four bytes a pixel, row after row; the fourth, alpha, is left out of the
// comparison.
Rgb pixel(const FrameImage& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * kFrameWidth + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

// The pixel of dot (dot_x, dot_y) in the cell at (column, row) of an unscrolled screen.
Rgb cell_dot(const FrameImage& image, int column, int row, int dot_x, int dot_y) {
  return pixel(image, column * kCellWidth + dot_x, row * kCellHeight + dot_y);
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::set_up_text_screen(vga); }

  // Draws without moving machine time. The result refers to the fixture's one image, so the next
  // call of this or of presented() overwrites it.
  const FrameImage& rendered() {
    vga.render(*image);
    return *image;
  }

  // The picture presented for `frame`, the registers as they were when it began.
  const FrameImage& presented(std::uint64_t frame) {
    RecordingFrontEnd front_end(frame);
    // A frame is presented when its retrace begins, so this is as far as the clock must go. Each
    // call moves the same vga on, which is why tests that call it repeatedly ask for rising frame
    // numbers.
    vga.advance_to(line_start_time(first_line_of_frame(frame) + kRetraceStartLine), front_end);
    *image = *front_end.kept_picture;
    // The front end and its picture end with this call, so the caller gets the fixture's copy.
    return *image;
  }

  // Must stay declared before the reference below, which is bound to it when the members are
  // initialised in order.
  std::unique_ptr<Vga> vga_ = std::make_unique<Vga>();
  Vga& vga = *vga_;
  std::unique_ptr<FrameImage> image = std::make_unique<FrameImage>();
};

// --- Golden pictures ---------------------------------------------------------------

TEST_F(RendererTest, TextInAllSixteenColoursOnFourBackgrounds) {
  // Backgrounds below 8 leave attribute bit 7 clear, so nothing in this picture blinks.
  const std::uint8_t backgrounds[] = {0, 1, 4, 7};
  for (int row = 0; row < 4; ++row) {
    for (int colour = 0; colour < 16; ++colour) {
      const auto attribute = static_cast<std::uint8_t>(backgrounds[row] << 4 | colour);
      // Sixteen groups of five cells fill the 80 columns, on screen rows 1, 3, 5 and 7. Row 2 with
      // colour 3 begins at cell 5 * 80 + 15 = 415.
      const int cell = (1 + row * 2) * 80 + colour * 5;
      put_cell(vga, cell, static_cast<std::uint8_t>('A' + colour), attribute);
      put_cell(vga, cell + 1, 0xDB, attribute);
      put_cell(vga, cell + 2, 0xDB, attribute);
      put_cell(vga, cell + 3, static_cast<std::uint8_t>('a' + colour), attribute);
      put_cell(vga, cell + 4, 0x20, attribute);
    }
  }
  EXPECT_TRUE(matches_golden(rendered(), "text_colours"));
}

// Memory row n is filled with 'A' + n on background n mod 7 + 1.
void fill_numbered_rows(Vga& vga) {
  // More rows than the 25 on screen, so a scrolled picture still finds filled memory. Letters
  // repeat after 26 rows and backgrounds after 7, so no two of the 52 rows look alike.
  for (int row = 0; row < 52; ++row) {
    for (int column = 0; column < 80; ++column) {
      put_cell(vga, row * 80 + column, static_cast<std::uint8_t>('A' + row % 26),
               static_cast<std::uint8_t>((row % 7 + 1) << 4 | 0x0F));
    }
  }
}

TEST_F(RendererTest, SplitBelowAPresetRowScanStartsAtRowZeroGlyphLineZero) {
  fill_numbered_rows(vga);
  write_indexed(vga, kCrtc, 0x0C, 0x00);
  // The start address counts cells, so 80 puts memory row 1 at the top of the screen.
  write_indexed(vga, kCrtc, 0x0D, 80);
  write_indexed(vga, kCrtc, 0x08, 4);
  // Line compare 200: bits 8 and 9 cleared in overflow and maximum scan line.
  write_indexed(vga, kCrtc, 0x18, 200);
  // Bit 4 here is bit 8 of line compare, and bit 6 of register 09h is its bit 9. 0Fh clears both,
  // while the low five bits of 09h still give 16 lines a row.
  write_indexed(vga, kCrtc, 0x07, 0x0F);
  write_indexed(vga, kCrtc, 0x09, 0x0F);
  const FrameImage& frame = rendered();
  EXPECT_TRUE(matches_golden(frame, "split_preset_row_scan"));
  // Line 0 is glyph line 4 of memory row 1 (background 2, green); line
  // 201 is glyph line 0 of row 0 (background 1, blue).
  EXPECT_EQ(pixel(frame, 1, 0), (Rgb{0x00, 0xAA, 0x00}));
  EXPECT_EQ(pixel(frame, 1, 200), pixel(frame, 1, 199));
  EXPECT_EQ(pixel(frame, 1, 201), kBlue);
  EXPECT_EQ(pixel(frame, 4, 202), kWhite);  // the glyph's top edge, its line 1
}

// The cursor on glyph lines `start` to `end` of cell `cell`.
void place_cursor(Vga& vga, int cell, std::uint8_t start, std::uint8_t end) {
  // The low five bits are the first line of the bar; bit 5 would hide the cursor, so start must
  // stay below 20h.
  write_indexed(vga, kCrtc, 0x0A, start);
  write_indexed(vga, kCrtc, 0x0B, end);
  // The location is a cell number in two halves: cell 417, which is 1A1h, goes out as 01h and A1h.
  write_indexed(vga, kCrtc, 0x0E, static_cast<std::uint8_t>(cell >> 8));
  write_indexed(vga, kCrtc, 0x0F, static_cast<std::uint8_t>(cell & 0xFF));
}

TEST_F(RendererTest, CursorIsAnEightDotBarInTheCellsForegroundColour) {
  put_text(vga, 80 * 5 + 10, "cursor>", 0x1E);
  put_cell(vga, 80 * 5 + 17, 0x20, 0x1E);
  place_cursor(vga, 80 * 5 + 17, 3, 12);
  constexpr std::uint64_t kFirstFrameWithTheCursorOn = 8;
  const FrameImage& frame = presented(kFirstFrameWithTheCursorOn);
  EXPECT_TRUE(matches_golden(frame, "cursor"));
  const Rgb yellow = {0xFF, 0xFF, 0x55};
  EXPECT_EQ(cell_dot(frame, 17, 5, 0, 3), yellow);
  EXPECT_EQ(cell_dot(frame, 17, 5, 7, 12), yellow);
  // The bar covers dots 0 to 7, so the ninth dot keeps the background. The next two checks do the
  // same for the lines just above and just below the bar.
  EXPECT_EQ(cell_dot(frame, 17, 5, 8, 3), kBlue);
  EXPECT_EQ(cell_dot(frame, 17, 5, 0, 2), kBlue);
  EXPECT_EQ(cell_dot(frame, 17, 5, 0, 13), kBlue);
}

TEST_F(RendererTest, CursorBlinksEightFramesOnAndEightOff) {
  put_cell(vga, 0, 0x20, 0x07);
  write_indexed(vga, kCrtc, 0x0A, 0);
  write_indexed(vga, kCrtc, 0x0B, 15);
  struct Case {
    std::uint64_t frame;
    bool shown;
  };
  // The frames on both sides of each turn. The cursor shows where frame / 8 is odd: 7 gives 0, 8
  // and 15 give 1, 16 gives 2. They rise because presented() moves the clock on.
  for (const Case& c :
       {Case{0, false}, Case{7, false}, Case{8, true}, Case{15, true}, Case{16, false}}) {
    EXPECT_EQ(cell_dot(presented(c.frame), 0, 0, 3, 8), c.shown ? kLightGrey : kBlack)
        << "frame " << c.frame;
  }
}

// Over 64 frames: the cursor 8 frames on and 8 off, blinking characters 16
// and 16, and every turn of the characters in the frame the cursor turns off.
TEST_F(RendererTest, BlinkingCharactersTurnWhenTheCursorTurnsOff) {
  // The cursor lies on the blank cell 0, so light grey there can only be its bar. Cell 2 is a full
  // block with the blink bit set, lit in its on phase and black otherwise.
  put_cell(vga, 0, 0x20, 0x07);
  put_cell(vga, 2, 0xDB, 0x87);
  write_indexed(vga, kCrtc, 0x0A, 0);
  write_indexed(vga, kCrtc, 0x0B, 15);
  bool cursor_before = false;
  bool characters_before = false;
  int cursor_run = 0;
  int characters_run = 0;
  for (std::uint64_t frame = 0; frame < 64; ++frame) {
    const FrameImage& picture = presented(frame);
    const bool cursor = cell_dot(picture, 0, 0, 3, 8) == kLightGrey;
    const bool characters = cell_dot(picture, 2, 0, 3, 8) == kLightGrey;
    // Frame 0 has no frame before it to compare with.
    if (frame > 0) {
      if (characters != characters_before) {
        // Characters may turn only in a frame where the cursor was on before and is off now, as in
        // frame 16: the cursor's run of frames 8 to 15 ends there, and so does the characters'
        // first run, 0 to 15.
        EXPECT_TRUE(cursor_before && !cursor)
            << "characters turn in frame " << frame << " but the cursor does not turn off";
        EXPECT_EQ(characters_run, 16) << "frame " << frame;
        characters_run = 0;
      }
      if (cursor != cursor_before) {
        EXPECT_EQ(cursor_run, 8) << "frame " << frame;
        cursor_run = 0;
      }
    }
    // Counted after the checks, so a run includes its first frame, and a run just reset to 0
    // stands at 1 when the next frame comes.
    ++cursor_run;
    ++characters_run;
    cursor_before = cursor;
    characters_before = characters;
  }
}

TEST_F(RendererTest, HiddenCursorIsNotDrawn) {
  write_indexed(vga, kCrtc, 0x0A, 0x20);
  write_indexed(vga, kCrtc, 0x0B, 15);
  EXPECT_EQ(cell_dot(rendered(), 0, 0, 3, 8), kBlack);
}

// With blinking on, attribute bit 7 is the blink flag and bits 4 to 6 the background: 9Eh is
// yellow on blue, CFh white on red and F1h blue on light grey, each blinking. 1Eh is the steady
// counterpart of 9Eh.
void put_blinking_cells(Vga& vga) {
  put_text(vga, 80 * 2 + 2, "steady", 0x1E);
  put_text(vga, 80 * 4 + 2, "blink", 0x9E);
  put_text(vga, 80 * 6 + 2, "blink", 0xCF);
  put_text(vga, 80 * 8 + 2, "blink", 0xF1);
}

TEST_F(RendererTest, BlinkingCellsShowTheirForegroundInTheOnPhase) {
  put_blinking_cells(vga);
  // Frame 15 is the last of the first on phase, and frame 16, used by the next test, the first of
  // the off phase.
  EXPECT_TRUE(matches_golden(presented(15), "blink_on"));
}

TEST_F(RendererTest, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  put_blinking_cells(vga);
  const FrameImage& frame = presented(16);
  EXPECT_TRUE(matches_golden(frame, "blink_off"));
  // The same place in the first letter of a blinking and of a steady word: the blinking one has
  // fallen back to its background while the steady one is still lit.
  EXPECT_EQ(cell_dot(frame, 2, 4, 0, 1), kBlue);
  EXPECT_EQ(cell_dot(frame, 2, 2, 0, 1), (Rgb{0xFF, 0xFF, 0x55}));
}

// The cursor is drawn over the cell's glyph, so a blinking cell in its off
// phase still shows the bar in its foreground colour, and only its
// background beside it.
TEST_F(RendererTest, CursorOnABlinkingCellInItsOffPhaseIsInTheCellsForeground) {
  put_cell(vga, 80 * 3 + 4, 0xDB, 0x9E);
  place_cursor(vga, 80 * 3 + 4, 0, 15);
  // 24 / 8 = 3 is odd, so the cursor is on; 24 / 16 = 1 is odd, so blinking characters are off.
  constexpr std::uint64_t kCursorOnCharactersOff = 24;
  const FrameImage& frame = presented(kCursorOnCharactersOff);
  const Rgb yellow = {0xFF, 0xFF, 0x55};
  // The first, a middle and the last line of the bar. The full block would light dot 8 as well in
  // its on phase, so blue there shows that the glyph itself is hidden.
  for (const int line : {0, 8, 15}) {
    EXPECT_EQ(cell_dot(frame, 4, 3, 0, line), yellow) << "line " << line;
    EXPECT_EQ(cell_dot(frame, 4, 3, 7, line), yellow) << "line " << line;
    EXPECT_EQ(cell_dot(frame, 4, 3, 8, line), kBlue) << "line " << line;
  }
}

TEST_F(RendererTest, WithoutBlinkAttributeBit7BrightensTheBackground) {
  put_cell(vga, 0, 0x20, 0x9E);
  // 04h keeps line graphics on and clears bit 3, blinking. All four upper attribute bits then
  // choose the background, and 9Eh gives colour 9, light blue.
  testing::write_attribute(vga, 0x10, 0x04);
  EXPECT_EQ(cell_dot(presented(16), 0, 0, 4, 8), (Rgb{0x55, 0x55, 0xFF}));
}

// One case to a row: a horizontal line character, a letter, the 32 codes C0h to DFh, BFh just
// before them, and a full block on blue, whose gap would show the cell's own background.
void put_ninth_column_rows(Vga& vga) {
  for (int column = 0; column < 32; ++column) {
    put_cell(vga, 80 * 1 + column, 0xC4, 0x07);
    put_cell(vga, 80 * 3 + column, 'A', 0x07);
    put_cell(vga, 80 * 5 + column, static_cast<std::uint8_t>(0xC0 + column), 0x07);
    put_cell(vga, 80 * 7 + column, 0xBF, 0x07);
    put_cell(vga, 80 * 9 + column, 0xDB, 0x1F);
  }
}

TEST_F(RendererTest, NinthColumnRepeatsTheEighthOnlyForLineGraphics) {
  put_ninth_column_rows(vga);
  const FrameImage& frame = rendered();
  EXPECT_TRUE(matches_golden(frame, "ninth_column"));
  EXPECT_EQ(cell_dot(frame, 0, 1, 8, 7), kLightGrey);   // C4h: repeats
  EXPECT_EQ(cell_dot(frame, 0, 3, 7, 5), kLightGrey);   // 'A': eighth column lit ...
  EXPECT_EQ(cell_dot(frame, 0, 3, 8, 5), kBlack);       // ... ninth not
  EXPECT_EQ(cell_dot(frame, 0, 7, 8, 5), kBlack);       // BFh lies before C0h
  EXPECT_EQ(cell_dot(frame, 31, 5, 8, 5), kLightGrey);  // DFh: the last to repeat
}

TEST_F(RendererTest, WithoutLineGraphicsTheNinthColumnIsBackground) {
  put_ninth_column_rows(vga);
  // 08h leaves blinking on and clears bit 2, which repeats the eighth dot into the ninth for line
  // graphics.
  testing::write_attribute(vga, 0x10, 0x08);
  const FrameImage& frame = rendered();
  EXPECT_EQ(cell_dot(frame, 0, 1, 7, 7), kLightGrey);
  EXPECT_EQ(cell_dot(frame, 0, 1, 8, 7), kBlack);
  // The gap takes the background of its cell, blue here, and not plain black.
  EXPECT_EQ(cell_dot(frame, 0, 9, 8, 7), kBlue);
}

TEST_F(RendererTest, DacFlashShorterThanAFrameShowsAsABand) {
  put_text(vga, 80 * 6 + 30, "a flash between lines 101 and 150", 0x07);
  RecordingFrontEnd front_end(1);
  // Both writes come while the beam is inside a line, so the line after shows them.
  const MachineTime line_100 = line_start_time(first_line_of_frame(1) + 100) + 1000;
  const MachineTime line_150 = line_start_time(first_line_of_frame(1) + 150) + 1000;
  // The clock reaches the moment of the write first, so the lines up to there are drawn with the
  // old DAC entry.
  vga.advance_to(line_100, front_end);
  testing::set_dac(vga, 0, 63, 63, 63, line_100);
  vga.advance_to(line_150, front_end);
  testing::set_dac(vga, 0, 0, 0, 0, line_150);
  // Passes the retraces of frames 0 and 1 and stops before that of frame 2, hence two presented
  // frames, of which the front end keeps the second.
  vga.advance_to(line_start_time(first_line_of_frame(2)), front_end);
  ASSERT_EQ(front_end.frames.size(), 2u);
  const FrameImage& frame = *front_end.kept_picture;
  EXPECT_TRUE(matches_golden(frame, "dac_band"));
  EXPECT_EQ(pixel(frame, 0, 100), kBlack);
  EXPECT_EQ(pixel(frame, 0, 101), kWhite);
  EXPECT_EQ(pixel(frame, 0, 150), kWhite);
  EXPECT_EQ(pixel(frame, 0, 151), kBlack);
}

MachineTime retrace_of(std::uint64_t frame) {
  return line_start_time(first_line_of_frame(frame) + kRetraceStartLine);
}

// Every line of `frame` from `first_line` up to `end_line` is the same line
// of `expected`.
::testing::AssertionResult lines_match(const FrameImage& frame, const FrameImage& expected,
                                       int first_line, int end_line) {
  // Four bytes a pixel, so alpha is compared too. end_line itself is left out, and an empty range
  // matches.
  constexpr std::size_t kLineBytes = kFrameWidth * 4;
  for (int line = first_line; line < end_line; ++line) {
    if (!std::equal(frame.rgba.begin() + line * kLineBytes,
                    frame.rgba.begin() + (line + 1) * kLineBytes,
                    expected.rgba.begin() + line * kLineBytes)) {
      return ::testing::AssertionFailure() << "line " << line << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

// The 2000 cells are written at one moment, so the beam does not move during the change. The
// default 0 fits writes made before the clock is moved.
void fill_screen(Vga& vga, std::uint8_t character, std::uint8_t attribute, MachineTime now = 0) {
  for (int cell = 0; cell < 80 * 25; ++cell) {
    put_cell(vga, cell, character, attribute, now);
  }
}

// The program rewrites the whole screen while the beam is inside line 200
// (halfway down row 12): the lines above show the old cells, those below the
// new, and the next frame shows the new everywhere.
TEST_F(RendererTest, MemoryWrittenBehindTheBeamShowsFromTheNextLineOn) {
  auto old_picture = std::make_unique<FrameImage>();
  auto new_picture = std::make_unique<FrameImage>();
  fill_screen(vga, 'o', 0x1E);
  vga.render(*old_picture);
  fill_screen(vga, 'n', 0x4F);
  vga.render(*new_picture);
  // Back to the old cells before the clock starts; the two reference pictures were drawn without
  // moving it.
  fill_screen(vga, 'o', 0x1E);

  RecordingFrontEnd front_end(1);
  const MachineTime inside_line_200 = line_start_time(first_line_of_frame(1) + 200) + 1000;
  vga.advance_to(inside_line_200, front_end);
  fill_screen(vga, 'n', 0x4F, inside_line_200);
  vga.advance_to(retrace_of(1), front_end);
  EXPECT_TRUE(lines_match(*front_end.kept_picture, *old_picture, 0, 201));
  EXPECT_TRUE(lines_match(*front_end.kept_picture, *new_picture, 201, kShownLines));
  EXPECT_TRUE(lines_match(presented(2), *new_picture, 0, kShownLines));
}

// The same for a register: the screen turned off inside line 200 is black
// from line 201 on.
TEST_F(RendererTest, RegisterWrittenBehindTheBeamShowsFromTheNextLineOn) {
  auto on_picture = std::make_unique<FrameImage>();
  auto off_picture = std::make_unique<FrameImage>();
  fill_screen(vga, 'x', 0x1E);
  vga.render(*on_picture);
  // The register is read first so that bit 5, screen off, can be added without disturbing its
  // other bits and then taken away again.
  const std::uint8_t clocking_mode = testing::read_indexed(vga, kSequencer, 0x01);
  write_indexed(vga, kSequencer, 0x01, clocking_mode | 0x20);
  vga.render(*off_picture);
  write_indexed(vga, kSequencer, 0x01, clocking_mode);

  RecordingFrontEnd front_end(1);
  const MachineTime inside_line_200 = line_start_time(first_line_of_frame(1) + 200) + 1000;
  vga.advance_to(inside_line_200, front_end);
  write_indexed(vga, kSequencer, 0x01, clocking_mode | 0x20, inside_line_200);
  vga.advance_to(retrace_of(1), front_end);
  EXPECT_TRUE(lines_match(*front_end.kept_picture, *on_picture, 0, 201));
  EXPECT_TRUE(lines_match(*front_end.kept_picture, *off_picture, 201, kShownLines));
}

// Writes after the last shown line wait for the next frame.
TEST_F(RendererTest, MemoryWrittenBelowTheShownLinesShowsInTheNextFrame) {
  auto old_picture = std::make_unique<FrameImage>();
  fill_screen(vga, 'o', 0x1E);
  vga.render(*old_picture);
  RecordingFrontEnd front_end(1);
  const MachineTime line_405 = line_start_time(first_line_of_frame(1) + 405);
  vga.advance_to(line_405, front_end);
  fill_screen(vga, 'n', 0x4F, line_405);
  vga.advance_to(retrace_of(1), front_end);
  EXPECT_TRUE(lines_match(*front_end.kept_picture, *old_picture, 0, kShownLines));
  EXPECT_FALSE(lines_match(presented(2), *old_picture, 0, 1));
}

TEST_F(RendererTest, DacWriteAtTheVeryStartOfALineShowsOnThatLine) {
  struct Case {
    MachineTime after_line_start_ns;
    int first_white_line;
  };
  const Case cases[] = {{0, 200}, {1, 201}, {31'777, 201}};
  std::uint64_t frame = 1;
  for (const Case& c : cases) {
    RecordingFrontEnd front_end(frame);
    const MachineTime when =
        line_start_time(first_line_of_frame(frame) + 200) + c.after_line_start_ns;
    vga.advance_to(when, front_end);
    testing::set_dac(vga, 0, 63, 63, 63, when);
    const MachineTime retrace = line_start_time(first_line_of_frame(frame) + kRetraceStartLine);
    vga.advance_to(retrace, front_end);
    EXPECT_EQ(pixel(*front_end.kept_picture, 0, c.first_white_line - 1), kBlack)
        << c.after_line_start_ns << " ns into line 200";
    EXPECT_EQ(pixel(*front_end.kept_picture, 0, c.first_white_line), kWhite)
        << c.after_line_start_ns << " ns into line 200";
    // Entry 0 goes back to black once the picture has been presented, so the next case, one frame
    // later, starts from a black screen.
    testing::set_dac(vga, 0, 0, 0, 0, retrace);
    ++frame;
  }
}

// --- Colours ----------------------------------------------------------------------------

TEST_F(RendererTest, SixBitDacValuesWidenByRepeatingTheirTopBits) {
  put_cell(vga, 0, 0x20, 0x10);
  // 42 is 101010b and becomes 10101010b, AAh; 21 is 010101b and becomes 01010101b, 55h; 63 becomes
  // FFh. Entry 1 is seen as the background of a blank cell.
  testing::set_dac(vga, 1, 42, 21, 63);
  EXPECT_EQ(cell_dot(rendered(), 0, 0, 4, 4), (Rgb{0xAA, 0x55, 0xFF}));
}

TEST_F(RendererTest, ColourGoesThroughPlaneEnablePaletteColourSelectAndPelMask) {
  put_cell(vga, 0, 0x20, 0x50);
  // Entries 25h, 85h and 95h get colours of their own, so the pixel tells which entry the lookup
  // ended on.
  testing::set_dac(vga, 0x25, 63, 0, 0);
  testing::set_dac(vga, 0x85, 0, 63, 0);
  testing::set_dac(vga, 0x95, 0, 0, 63);
  struct Case {
    std::uint8_t colour_plane_enable;
    std::uint8_t palette_5;
    std::uint8_t mode_control;
    std::uint8_t color_select;
    std::uint8_t pel_mask;
    Rgb shown;
  };
  const Case cases[] = {
      {0x0F, 0x05, 0x0C, 0x00, 0xFF, {0xAA, 0x00, 0xAA}},  // standard magenta
      {0x0E, 0x05, 0x0C, 0x00, 0xFF, {0xAA, 0x00, 0x00}},  // colour 5 masked to 4: red
      {0x0F, 0x25, 0x0C, 0x00, 0xFF, {0xFF, 0x00, 0x00}},  // palette entry 25h
      {0x0F, 0x05, 0x0C, 0x08, 0xFF, {0x00, 0xFF, 0x00}},  // colour select bits 3-2: 80h
      {0x0F, 0x25, 0x8C, 0x09, 0xFF, {0x00, 0x00, 0xFF}},  // and bits 1-0 for bits 5-4
      {0x0F, 0x05, 0x0C, 0x00, 0x00, kBlack},              // pel mask 0: entry 0
  };
  // Each case sets all five registers, so none inherits a value from the one before. In the fifth,
  // colour select 09h gives 80h from bits 3-2 and 10h from bits 1-0, which replace bits 5-4 of
  // palette value 25h: 80h + 10h + 5 = 95h.
  for (const Case& c : cases) {
    testing::write_attribute(vga, 0x12, c.colour_plane_enable);
    testing::write_attribute(vga, 0x05, c.palette_5);
    testing::write_attribute(vga, 0x10, c.mode_control);
    testing::write_attribute(vga, 0x14, c.color_select);
    vga.write_port(0x3C6, c.pel_mask, 0);
    EXPECT_EQ(cell_dot(rendered(), 0, 0, 4, 4), c.shown)
        << "plane enable " << int{c.colour_plane_enable} << " palette " << int{c.palette_5};
  }
}

TEST_F(RendererTest, ScreenOffShowsBlack) {
  // With entry 0 white, a black pixel cannot come from the DAC and must come from the screen being
  // off.
  testing::set_dac(vga, 0, 63, 63, 63);
  write_indexed(vga, kSequencer, 0x01, 0x20);
  EXPECT_EQ(pixel(rendered(), 100, 100), kBlack);
}

// --- Character maps and cell width --------------------------------------------------------

TEST_F(RendererTest, AttributeBit3ChoosesBetweenTheTwoSelectedMaps) {
  // Bits 1-0 with bit 4 above them number the map for attributes with bit 3 clear; bits 3-2 with
  // bit 5 above them number the one for bit 3 set. Maps 0 to 3 start at multiples of 4000h and
  // maps 4 to 7 lie 2000h after them: 2Bh gives plain map 3 at C000h and bright map 6 at A000h.
  struct Case {
    std::uint8_t character_map_select;
    int plain_map_base;
    int bright_map_base;
  };
  const Case cases[] = {
      {0x04, 0x0000, 0x4000},  // plain map 0, bright map 1
      {0x10, 0x2000, 0x0000},  // plain map 4, bright map 0
      {0x2B, 0xC000, 0xA000},  // plain map 3, bright map 6
  };
  put_cell(vga, 0, 'A', 0x07);
  put_cell(vga, 1, 'A', 0x0F);
  for (const Case& c : cases) {
    for (int base = 0; base < 0x10000; base += 0x2000) {
      vga.set_plane_byte(2, static_cast<std::uint16_t>(base + 'A' * 32 + 8), 0x00);
    }
    // 80h lights dot 0 and 01h dot 7, so the lit dot tells which map a cell was drawn from.
    vga.set_plane_byte(2, static_cast<std::uint16_t>(c.plain_map_base + 'A' * 32 + 8), 0x80);
    vga.set_plane_byte(2, static_cast<std::uint16_t>(c.bright_map_base + 'A' * 32 + 8), 0x01);
    write_indexed(vga, kSequencer, 0x03, c.character_map_select);
    const FrameImage& frame = rendered();
    EXPECT_EQ(cell_dot(frame, 0, 0, 0, 8), kLightGrey) << int{c.character_map_select};
    EXPECT_EQ(cell_dot(frame, 0, 0, 7, 8), kBlack) << int{c.character_map_select};
    EXPECT_EQ(cell_dot(frame, 1, 0, 0, 8), kBlack) << int{c.character_map_select};
    EXPECT_EQ(cell_dot(frame, 1, 0, 7, 8), kWhite) << int{c.character_map_select};
  }
}

TEST_F(RendererTest, EightDotCellsFillSixHundredFortyPixels) {
  for (int column = 0; column < 80; ++column) {
    put_cell(vga, column, 0xDB, 0x07);
  }
  // Bit 0 of the clocking mode selects 8-dot cells, and 80 * 8 = 640 leaves the rest of the
  // frame's width black.
  write_indexed(vga, kSequencer, 0x01, 0x01);
  const FrameImage& frame = rendered();
  EXPECT_EQ(pixel(frame, 8, 4), kLightGrey);
  EXPECT_EQ(pixel(frame, 639, 4), kLightGrey);
  EXPECT_EQ(pixel(frame, 640, 4), kBlack);
}

// --- Pixels as text colours ---------------------------------------------------------

// The frame drawn as each pixel's text colour shows, through the colours it
// comes with, exactly the picture drawn in pixels: text in every colour,
// blinking cells, line graphics and the cursor, in 9-dot and 8-dot cells and
// with the screen off.
TEST_F(RendererTest, TextColourIndicesShowThePictureThePixelsShow) {
  struct Case {
    const char* name;
    std::uint8_t clocking_mode;
  };
  for (int column = 0; column < 80; ++column) {
    // Codes B0h to D7h lie on both sides of C0h, where the ninth dot begins to repeat. Multiples
    // of 7 give each of the 80 cells a different attribute, blinking ones included.
    put_cell(vga, column, static_cast<std::uint8_t>(0xB0 + column % 40),
             static_cast<std::uint8_t>(column * 7));
  }
  put_text(vga, 81, "Blink", 0x9E);
  write_indexed(vga, kCrtc, 0x0A, 0x0E);
  // Puts the cursor on cell 82, the second letter of the blinking word.
  write_indexed(vga, kCrtc, 0x0F, 82);
  auto indices = std::make_unique<std::array<std::uint8_t, kFramePixelCount>>();
  for (const Case& c : {Case{"nine-dot cells", 0x00}, Case{"eight-dot cells", 0x01},
                        Case{"the screen off", 0x20}}) {
    write_indexed(vga, kSequencer, 0x01, c.clocking_mode);
    const FrameImage& frame = rendered();
    const IndexedColours colours = vga.render_indices(*indices);
    int differing = 0;
    for (std::size_t at = 0; at < kFramePixelCount; ++at) {
      const std::uint8_t index = (*indices)[at];
      const std::uint32_t shown = colours.at(index);
      std::uint32_t drawn = 0;
      // Copies the pixel's four bytes as they lie in memory, so the comparison with the colour
      // from the table includes alpha.
      std::memcpy(&drawn, &frame.rgba[at * 4], 4);
      differing += shown != drawn;
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

TEST_F(RendererTest, CharacterHeightComesFromTheMaximumScanLine) {
  put_cell(vga, 80, 0xDB, 0x07);
  write_indexed(vga, kCrtc, 0x09, 0x47);  // eight lines a row
  const FrameImage& frame = rendered();
  EXPECT_EQ(pixel(frame, 0, 7), kBlack);
  EXPECT_EQ(pixel(frame, 0, 8), kLightGrey);
  EXPECT_EQ(pixel(frame, 0, 15), kLightGrey);
  EXPECT_EQ(pixel(frame, 0, 16), kBlack);
}

TEST_F(RendererTest, OffsetRegisterSetsTheRowPitch) {
  put_cell(vga, 100, 0xDB, 0x07);
  write_indexed(vga, kCrtc, 0x13, 50);  // 100 cells a row
  const FrameImage& frame = rendered();
  EXPECT_EQ(pixel(frame, 0, 16), kLightGrey);
}

}  // namespace
}  // namespace vel3::machine
