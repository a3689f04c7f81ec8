#include "effects/scrolling.h"

#include <string>
#include <vector>

#include "effects_test.h"
#include "frontends/headless/frame_trace.h"

namespace vel3::effects {
namespace {

using ScrollingTest = testing::EffectsTest;

// The number after `name=` in a trace line.
int TraceField(const std::string& line, const std::string& name, int base = 10) {
  const std::size_t at = line.find(" " + name + "=");
  return std::stoi(line.substr(at + name.size() + 2), nullptr, base);
}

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

// Each frame's trace line gives the start address and preset row scan the
// frame was drawn with: scrolled in smoothly, they come down 20 lines a frame.
TEST_F(ScrollingTest, TheTraceOfAScrollInShowsOneStepAFrame) {
  SetScroll(400);
  std::vector<int> shown_lines;
  front_end_.on_present = [&shown_lines](const machine::PresentedFrame& frame) {
    const std::string line = frontends::TraceLine(frame, 0);
    shown_lines.push_back(TraceField(line, "start", 16) / 80 * 16 + TraceField(line, "preset"));
  };
  ScrollIn();
  // The frame after the last step shows it.
  machine_.wait_ms(15);
  std::vector<int> expected{400};
  for (int lines = 400; lines >= 0; lines -= 20) {
    expected.push_back(lines);
  }
  EXPECT_EQ(shown_lines, expected) << "the frame before the first step shows 400 too";
}

// Top part: the wipe's source rows at cell 4000, blue; below the split the
// rows at address 0, red. Each frame's trace gives the line it split after,
// which is the last blue line of its picture. The wipe writes the line
// compare whenever its pause ends, so many frames change it on the way down.
TEST_F(ScrollingTest, TheTraceOfTheWipeGivesTheSplitItsPictureShows) {
  for (int cell = 0; cell < 2000; ++cell) {
    SetVideoByte(static_cast<std::uint32_t>(cell * 2), ' ');
    SetVideoByte(static_cast<std::uint32_t>(cell * 2 + 1), 0x40);
    SetVideoByte(static_cast<std::uint32_t>((4000 + cell) * 2), ' ');
    SetVideoByte(static_cast<std::uint32_t>((4000 + cell) * 2 + 1), 0x10);
  }
  int frames = 0;
  int mismatches = 0;
  front_end_.on_present = [&](const machine::PresentedFrame& frame) {
    const int compare = TraceField(frontends::TraceLine(frame, 0), "compare");
    const machine::FrameImage& picture = frame.image();
    int last_blue_line = -1;
    while (
        last_blue_line + 1 < machine::kFrameHeight &&
        picture.rgba[static_cast<std::size_t>(last_blue_line + 1) * machine::kFrameWidth * 4 + 2] !=
            0) {
      ++last_blue_line;
    }
    const int expected = last_blue_line == machine::kFrameHeight - 1 ? -1 : last_blue_line;
    // Without a split the column gives the register's value, which the
    // program may have set below the beam.
    const bool split = frame.scan().split;
    if ((split ? compare : -1) != expected && mismatches++ < 5) {
      ADD_FAILURE() << "frame " << frame.number() << ": the trace says compare=" << compare
                    << ", the picture splits after line " << expected;
    }
    ++frames;
  };
  SineWipe();
  EXPECT_GE(frames, 400);
  EXPECT_EQ(mismatches, 0);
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
