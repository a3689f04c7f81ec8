/*
 * Exercises the text writers against the emulated machine: text is written, then the screen cells,
 * the cursor position, the current attribute or the CRTC registers are read back and compared. The
 * still writers are checked after they return. The animations run until a key waits, so their
 * tests first schedule or push one, and a hook on presented frames records how the row changed
 * meanwhile. Machine time, not wall time, drives the key and the measured durations.
 */
#include "effects/text_writers.h"

#include "effects_test.h"

namespace vel3::effects {
namespace {

using platform::CurrentAttribute;
using platform::SetTextBackground;
using platform::SetTextColor;
using TextWritersTest = testing::EffectsTest;

// A code is the pipe and the two characters after it, and both are swallowed even when they form
// no valid number: in "|047|7xy" the 7 after "|04" is text, "|7x" vanishes and leaves colour 4,
// and y is shown. Likewise "|7|04" eats the second pipe, so "04" is printed. Values from 16 set
// the background: 23 gives 7, hence 77h with foreground 7.
TEST_F(TextWritersTest, PipedColourCodes) {
  struct Case {
    const char* text;
    const char* shown;
    std::uint8_t attribute_after;  // starting from 07h
  };
  const Case cases[] = {
      {"|04//|07", "//", 0x07}, {"|04x", "x", 0x04},      {"|16", "", 0x07},
      {"|23", "", 0x77},        {"|24|99|-1", "", 0x07},  {"| 7", "", 0x07},
      {"|04| 7", "", 0x07},     {"|047|7xy", "7y", 0x04}, {"|04|7 y", "y", 0x04},
      {"|$F", "", 0x0F},        {"|$a", "", 0x0A},        {"|04ab|5", "ab", 0x05},
      {"ab|", "ab", 0x07},      {"|7|04", "04", 0x07},    {"", "", 0x07},
  };
  for (const Case& c : cases) {
    // The dot expected right after the shown text proves that nothing further was written, even
    // where the text is empty.
    for (int column = 1; column <= 10; ++column)
      SetVideoByte(platform::CellOffset(column, 5), '.');
    // The attribute outlives a call, so each case has to start again from 07h.
    SetTextColor(7);
    SetTextBackground(0);
    GotoCell(1, 5);
    WritePiped(c.text);
    const std::string shown = c.shown;
    EXPECT_EQ(RowText(5, 1, static_cast<int>(shown.size()) + 1), shown + ".") << c.text;
    EXPECT_EQ(CurrentAttribute(), c.attribute_after) << c.text;
  }
}

// The codes take no cells: "//" fills columns 32 and 33, the 13 characters of the word 34 to 46,
// and "/." 47 and 48.
TEST_F(TextWritersTest, PipedLabelColoursEachCell) {
  SetTextColor(7);
  GotoCell(32, 11);
  WritePiped("|04//|07intr0-duction|04/.");
  EXPECT_EQ(RowText(11, 32, 48), "//intr0-duction/.");
  EXPECT_EQ(AttributeAt(32, 11), 0x04);
  EXPECT_EQ(AttributeAt(34, 11), 0x07);
  EXPECT_EQ(AttributeAt(46, 11), 0x07);
  EXPECT_EQ(AttributeAt(47, 11), 0x04);
  EXPECT_EQ(AttributeAt(48, 11), 0x04);
}

// The first column is 38 minus half the length, rounded down: 10 gives 33 and 1 gives 38. Length
// 76 gives 0 and 78 gives -1, which both end up at column 1.
TEST_F(TextWritersTest, WriteCenteredStartsLeftOfColumn38AndEndsTheLine) {
  struct Case {
    int length;
    int first_column;
  };
  for (const Case& c : {Case{10, 33}, Case{78, 1}, Case{76, 1}, Case{1, 38}, Case{75, 1}}) {
    SetTextColor(7);
    const std::string text(static_cast<std::size_t>(c.length), 'x');
    WriteCentered(std::string_view(text), 9);
    EXPECT_EQ(Cursor(), (std::pair{1, 10})) << c.length;
    EXPECT_EQ(CharAt(c.first_column, 9), 'x') << c.length;
    if (c.first_column > 1) {
      EXPECT_NE(CharAt(c.first_column - 1, 9), 'x') << c.length;
    }
    // Clears the row, since an x left by a longer text would fail the check to the left of a
    // shorter one.
    for (int column = 1; column <= 80; ++column)
      SetVideoByte(platform::CellOffset(column, 9), 0);
  }
  WriteCentered("", 9);
  EXPECT_EQ(Cursor(), (std::pair{1, 10}));
}

TEST_F(TextWritersTest, GotoCellClampsToTheScreenAndRow28) {
  struct Case {
    std::int8_t column, row;
    int clamped_column, clamped_row;
  };
  for (const Case& c : {Case{0, 0, 1, 1}, Case{-5, 1, 1, 1}, Case{100, 30, 80, 28},
                        Case{40, 25, 40, 25}, Case{80, 27, 80, 27}, Case{-128, 127, 1, 28}}) {
    GotoCell(c.column, c.row);
    // The casts make the message show numbers; a std::int8_t would be streamed as a character.
    EXPECT_EQ(Cursor(), (std::pair{c.clamped_column, c.clamped_row}))
        << int{c.column} << "," << int{c.row};
  }
}

TEST_F(TextWritersTest, RotationsMoveOneCharacterAndKeepTheLength) {
  EXPECT_EQ(RotateRight("abc").text(), "cab");
  EXPECT_EQ(RotateLeft("abc").text(), "bca");
  EXPECT_EQ(RotateRight("").text(), "");
  EXPECT_EQ(RotateLeft("").text(), "");
  // 255 characters with different ends, so a lost or doubled character at either end shows up.
  const std::string long_text = "z" + std::string(253, 'm') + "a";
  EXPECT_EQ(RotateRight(std::string_view(long_text)).text(), "a" + long_text.substr(0, 254));
  EXPECT_EQ(RotateLeft(std::string_view(long_text)).text(), long_text.substr(1) + "z");
}

TEST_F(TextWritersTest, CursorShapes) {
  HideCursor();
  EXPECT_EQ(ReadCrtc(0x0A), 0x26);
  EXPECT_EQ(ReadCrtc(0x0B), 0x07);
  // 05h-06h, given for an 8-line cell, is the 16-line cell's underline.
  ShowCursor();
  EXPECT_EQ(ReadCrtc(0x0A), 0x0D);
  EXPECT_EQ(ReadCrtc(0x0B), 0x0E);
}

TEST_F(TextWritersTest, FlushKeysDropsEveryWaitingKey) {
  machine_.keyboard().push({0x1E, 'a'});
  machine_.keyboard().push({0x30, 'b'});
  FlushKeys();
  EXPECT_FALSE(platform::KeyWaiting());
}

// Keeps the distinct pictures of one row in order. Repeated frames collapse into one entry, so the
// indexes count animation steps rather than presented frames.
class AnimationTest : public testing::EffectsTest {
 protected:
  // Records the text of a row whenever a presented frame shows a new one.
  void WatchRow(int row, int first_column, int last_column) {
    // The row and columns are captured by value because the hook runs after WatchRow has returned.
    front_end_.on_present = [=, this](const machine::PresentedFrame&) {
      const std::string text = RowText(row, first_column, last_column);
      if (shown_.empty() || shown_.back() != text)
        shown_.push_back(text);
    };
  }
  std::vector<std::string> shown_;
};

TEST_F(AnimationTest, MarqueeScrollsLeftEvery200MsUntilAKeyWaits) {
  const std::string text = "Velmora3 m0thlanternix's take a look inside and tell me";
  WatchRow(24, 21, 59);
  front_end_.key_due_ns = machine_.now() + 1'000'000'000;  // 1 s: five frames drawn
  const machine::MachineTime start = machine_.now();
  // Columns 21 to 59 make a window of 39 cells. The text has 55 characters, so the five frames,
  // starting at offsets 0 to 4, never reach its end.
  Marquee(21, 59, 24, std::string_view(text));
  EXPECT_NEAR(ElapsedMs(start), 1000, 1);
  ASSERT_GE(shown_.size(), 5u);
  for (std::size_t frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(shown_[frame], text.substr(frame, 39)) << "frame " << frame;
  }
  EXPECT_EQ(AttributeAt(21, 24) & 0x0F, 8) << "dark grey";
  EXPECT_EQ(CurrentAttribute() & 0x0F, 8);
  EXPECT_TRUE(platform::KeyWaiting()) << "the key is left waiting";
}

TEST_F(AnimationTest, MarqueePadsAShortTextAndDrawsNothingWhenAKeyWaits) {
  WatchRow(24, 21, 59);
  front_end_.key_due_ns = machine_.now() + 100'000'000;
  Marquee(21, 59, 24, "hi");
  EXPECT_EQ(RowText(24, 21, 59), "hi" + std::string(37, ' '));

  // Zero differs from the blanks used as padding, so even a blank frame would be noticed.
  for (int column = 21; column <= 59; ++column)
    SetVideoByte(platform::CellOffset(column, 24), 0);
  // Relies on the key that ended the first call still waiting; flushing it in between would let
  // this call run on.
  Marquee(21, 59, 24, "again");
  EXPECT_EQ(CharAt(21, 24), 0) << "a waiting key stops it before the first frame";
}

// The left caption rotates right and the right one left, each before it is drawn. Their 10 and 9
// characters stand side by side in columns 3 to 21.
TEST_F(AnimationTest, SpinPairTurnsTheCaptionsOppositeWaysAndDrawsAtLeastOnce) {
  platform::SetTextColor(7);
  WatchRow(13, 3, 21);
  front_end_.key_due_ns = machine_.now() + 380'000'000;  // two frames of 190 ms
  SpinPair(" velmora  ", " verezi3 ", 3, 13);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0], std::string(" ") + " velmora " + "verezi3  ") << "already rotated once";
  EXPECT_EQ(shown_[1], std::string("  ") + " velmora" + "erezi3  v");

  // With a key already waiting one step is still drawn, unlike in Marquee: "ab" turns to "ba" and
  // "cd" to "dc".
  machine_.keyboard().push({0x39, ' '});
  SpinPair("ab", "cd", 3, 13);
  EXPECT_EQ(RowText(13, 3, 6), "badc");
  EXPECT_EQ(AttributeAt(3, 13), 0x07) << "the caption takes the current attribute";
}

}  // namespace
}  // namespace vel3::effects
