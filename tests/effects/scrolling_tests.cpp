#include "effects/scrolling.h"

#include "effects_test.h"

namespace vel3::effects {
namespace {

using ScrollingTest = testing::EffectsTest;

TEST_F(ScrollingTest, SetScrollSplitsLinesIntoStartAddressAndPresetRowScan) {
  struct Case {
    std::uint16_t lines;
    std::uint16_t start_address;
    std::uint8_t preset_row_scan;
  };
  for (const Case& c : {Case{20, 80, 4}, Case{400, 2000, 0}, Case{0, 0, 0}, Case{399, 1920, 15}}) {
    WriteCrtc(0x08, 0xE0);
    SetScroll(c.lines);
    EXPECT_EQ(ReadCrtc(0x0C) * 256 + ReadCrtc(0x0D), c.start_address) << c.lines << " lines";
    EXPECT_EQ(ReadCrtc(0x08), c.preset_row_scan) << "the whole register is written";
    EXPECT_FALSE(machine_.in8(0x3DA) & 0x08) << "returns after the retrace";
  }
}

TEST_F(ScrollingTest, LineCompareSpreadsItsTenBitsOverThreeRegisters) {
  struct Case {
    std::uint16_t value;
    std::uint8_t line_compare;
    bool overflow_bit_4;
    bool maximum_scan_line_bit_6;
  };
  for (const Case& c : {Case{400, 0x90, true, false}, Case{0, 0, false, false},
                        Case{0x3FF, 0xFF, true, true}, Case{0x200, 0, false, true}}) {
    WriteCrtc(0x07, c.overflow_bit_4 ? 0x0F : 0x1F);
    WriteCrtc(0x09, c.maximum_scan_line_bit_6 ? 0x0F : 0x4F);
    SetLineCompare(c.value);
    EXPECT_EQ(ReadCrtc(0x18), c.line_compare) << c.value;
    EXPECT_EQ(ReadCrtc(0x07), c.overflow_bit_4 ? 0x1F : 0x0F) << c.value;
    EXPECT_EQ(ReadCrtc(0x09), c.maximum_scan_line_bit_6 ? 0x4F : 0x0F) << c.value;
  }
}

TEST_F(ScrollingTest, SetStartAddressWritesBothHalves) {
  SetStartAddress(4000);
  EXPECT_EQ(ReadCrtc(0x0C), 4000 / 256);
  EXPECT_EQ(ReadCrtc(0x0D), 4000 % 256);
}

TEST_F(ScrollingTest, ScrollInAndOutTakeTwentyOneFramesEach) {
  SetScroll(400);
  front_end_.frames_presented = 0;
  ScrollIn();
  EXPECT_EQ(front_end_.frames_presented, 21);
  EXPECT_EQ(ScrollPos, 0);
  EXPECT_EQ(ReadCrtc(0x0C) * 256 + ReadCrtc(0x0D), 0);

  front_end_.frames_presented = 0;
  ScrollOut();
  EXPECT_EQ(front_end_.frames_presented, 21) << "0, 20, ..., 380, then 400";
  EXPECT_EQ(ScrollPos, 400);
  EXPECT_EQ(ReadCrtc(0x0C) * 256 + ReadCrtc(0x0D), 2000);
}

TEST_F(ScrollingTest, TheWipeFollowsTheSineCurve) {
  const auto written = WatchLineCompare();
  SineWipe();
  ASSERT_EQ(written->size(), 401u) << "the split at 0, then one value a frame";
  EXPECT_EQ(written->front(), 0);
  struct Case {
    int frame, offset;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{30, 80}, Case{60, 146}, Case{90, 189},
                        Case{120, 206}, Case{180, 180}, Case{240, 154}, Case{270, 171},
                        Case{359, 358}, Case{360, 360}, Case{375, 400}, Case{399, 400}}) {
    EXPECT_EQ((*written)[static_cast<std::size_t>(c.frame) + 1], c.offset) << "frame " << c.frame;
  }
  for (int offset : *written) {
    EXPECT_GE(offset, 0);
    EXPECT_LE(offset, 400);
  }
}

TEST_F(ScrollingTest, TheWipeTakesFourHundredPausesAndEndsOnTheSourcePicture) {
  const machine::MachineTime start = machine_.now();
  SineWipe();
  const double elapsed_ms = ElapsedMs(start);
  EXPECT_GE(elapsed_ms, 400 * 15);
  EXPECT_LT(elapsed_ms, 400 * 15 + 30);
  EXPECT_EQ(ReadCrtc(0x18), 0x90) << "line compare 400";
  EXPECT_EQ(ReadCrtc(0x0C) * 256 + ReadCrtc(0x0D), 4000);

  WipeReveal();
  EXPECT_EQ(ReadCrtc(0x0C) * 256 + ReadCrtc(0x0D), 0);
  EXPECT_EQ(ReadCrtc(0x18), 0x90) << "the split stays out of sight";
}

}  // namespace
}  // namespace vel3::effects
