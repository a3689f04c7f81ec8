/*
 * Checks one-column shifts, whole slides and the clearing of video memory. The tests fill all 32
 * KB with a computed pattern, run an effect, and compare cells with the pattern at the offset they
 * should have come from. No copy of the old memory is needed, since the pattern can be worked out
 * again from any offset.
 */
#include "effects/slides.h"

#include "effects_test.h"

namespace vel3::effects {
namespace {

class SlidesTest : public testing::EffectsTest {
 protected:
  // Every cell of all 32 KB gets a character and attribute of its own.
  void FillVideoMemory() {
    for (std::uint32_t offset = 0; offset < 32768; ++offset) {
      // Within a block of 256 bytes no value repeats, as 7 is odd, and the second term shifts the
      // next block by one. Pattern must use the same formula.
      SetVideoByte(offset, static_cast<std::uint8_t>(offset * 7 + offset / 256));
    }
  }
  std::uint8_t Pattern(std::uint32_t offset) {
    return static_cast<std::uint8_t>(offset * 7 + offset / 256);
  }
};

TEST_F(SlidesTest, ShiftLeftMovesEveryColumnAndFillsTheLastOne) {
  FillVideoMemory();
  ShiftLeft(0, 0);
  for (int row = 1; row <= 25; ++row) {
    const std::uint32_t old_column_2 = platform::CellOffset(2, row);
    EXPECT_EQ(CharAt(1, row), Pattern(old_column_2));
    EXPECT_EQ(AttributeAt(1, row), Pattern(old_column_2 + 1));
    EXPECT_EQ(CharAt(80, row), 0x20);
    EXPECT_EQ(AttributeAt(80, row), 0x00);
  }
}

TEST_F(SlidesTest, ShiftRightMovesEveryColumnAndFillsTheFirstOne) {
  FillVideoMemory();
  ShiftRight(1, 14);
  for (int row = 1; row <= 25; ++row) {
    const std::uint32_t old_column_79 = platform::CellOffset(79, row);
    EXPECT_EQ(CharAt(80, row), Pattern(old_column_79));
    EXPECT_EQ(AttributeAt(80, row), Pattern(old_column_79 + 1));
    EXPECT_EQ(CharAt(1, row), 0x20);
    // The background goes in the high four bits: 1 * 16 + 14 = 1Eh.
    EXPECT_EQ(AttributeAt(1, row), 0x1E) << "yellow on blue";
  }
}

TEST_F(SlidesTest, SlidesLeaveBlackBlanksInPageZeroAndNothingElseChanged) {
  for (void (*slide)() : {&SlideLeft, &SlideRight}) {
    // Filled again for each slide, because the one before left page 0 blank.
    FillVideoMemory();
    slide();
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(CharAt(column, row), 0x20);
        ASSERT_EQ(AttributeAt(column, row), 0x00);
      }
    }
    // Page 0 shows 80 * 25 cells of two bytes, so 4000 is the first offset after it.
    for (std::uint32_t offset = 4000; offset < 32768; ++offset) {
      ASSERT_EQ(VideoByte(offset), Pattern(offset)) << "offset " << offset;
    }
  }
}

TEST_F(SlidesTest, ASlideVisiblyCrossesTheScreen) {
  const machine::MachineTime start = machine_.now();
  SlideLeft();
  const double elapsed_ms = ElapsedMs(start);
  EXPECT_GT(elapsed_ms, 250);
  EXPECT_LT(elapsed_ms, 800);
}

TEST_F(SlidesTest, ClearVideoZeroesAllEightPages) {
  FillVideoMemory();
  ClearVideo();
  // Eight pages of 4096 bytes, including the 96 bytes of each that lie past its 4000 visible ones.
  for (std::uint32_t offset = 0; offset < 32768; ++offset) {
    ASSERT_EQ(VideoByte(offset), 0) << "offset " << offset;
  }
}

}  // namespace
}  // namespace vel3::effects
