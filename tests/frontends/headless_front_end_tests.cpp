// The headless front end's outputs: frame pictures, trace, dump.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontends/headless/headless_front_end.h"
#include "machine/machine.h"
#include "machine/vga.h"

#include "support/file_contents.h"

namespace vel3::frontends {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. The process id and the test name in its path keep
// tests that run at the same time apart.
class HeadlessOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vel3-headless-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an interrupted run could hold old frames, which the count of files in the
    // frames directory would take in.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string Contents(const fs::path& path) { return vel3::testing::FileContents(path); }
  static std::vector<std::string> Lines(const fs::path& path) {
    return vel3::testing::FileLines(path);
  }

  fs::path folder_;
};

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

TEST_F(HeadlessOutputsTest, WritesEveryFrameAndATraceLineForEach) {
  HeadlessOutputs outputs;
  outputs.frames_directory = folder_ / "frames";
  outputs.trace = folder_ / "trace.txt";
  HeadlessFrontEnd front_end({}, outputs);
  // An empty string means success; otherwise the text names the output that failed.
  ASSERT_EQ(front_end.open_outputs(), "");
  machine::Machine machine(front_end, {});

  // Takes in the retraces at 13.09, 27.36 and 41.63 ms, so the write after it comes before the
  // fourth at 55.90. That write selects CRTC register 0x0D, the low byte of the start address,
  // with its low byte and stores 0x50, 80 cells, with its high byte.
  machine.wait_ms(50);
  // A start address of one row, set before the fourth retrace: latched there,
  // the fifth frame is the first drawn with it.
  machine.out16(0x3D4, 0x500D);
  // Takes in retraces four to seven, the last at 98.70 ms; an eighth would come at 112.97, past
  // the end of the run.
  machine.wait_ms(50);
  ASSERT_EQ(front_end.finish(machine.vga()), "");

  // Retraces begin 13.09 ms into the run and every 14.27 ms after.
  EXPECT_EQ(front_end.frames_presented(), 7u);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_ / "frames")) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order. The numbers are padded with zeros, so sorting by
  // name gives the order of the frames.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names.front(), "frame-000000.png");
  EXPECT_EQ(names.back(), "frame-000006.png");
  EXPECT_EQ(Contents(folder_ / "frames" / names.front()).substr(0, 8), kPngSignature);

  const std::vector<std::string> lines = Lines(folder_ / "trace.txt");
  ASSERT_EQ(lines.size(), 7u);
  // The comparison stops before the hash, so a change in the picture's dots does not break these
  // lines.
  EXPECT_EQ(lines[0].substr(0, lines[0].find(" hash=")),
            "13.092 start=0000 preset=0 compare=1023 dac0=0,0,0");
  EXPECT_EQ(lines[3].substr(0, lines[3].find(" hash=")),
            "55.896 start=0000 preset=0 compare=1023 dac0=0,0,0");
  EXPECT_EQ(lines[4].substr(0, lines[4].find(" hash=")),
            "70.164 start=0050 preset=0 compare=1023 dac0=0,0,0");
  EXPECT_EQ(lines[0].substr(lines[0].find(" hash=")), lines[1].substr(lines[1].find(" hash=")))
      << "the same picture has the same hash";
}

TEST_F(HeadlessOutputsTest, TheDumpHoldsTheCellsShownAtTheEnd) {
  HeadlessOutputs outputs;
  outputs.dump = folder_ / "cells.bin";
  HeadlessFrontEnd front_end({}, outputs);
  machine::Machine machine(front_end, {});
  // In colour text memory a cell is a character byte followed by its attribute, so a screen of 80
  // by 25 cells dumps as 4000 bytes. The second cell is left unwritten and shows what the machine
  // starts with: a space in attribute 0x07.
  machine.write8(0xB8000, 'H');
  machine.write8(0xB8001, 0x1F);
  ASSERT_EQ(front_end.finish(machine.vga()), "");
  const std::string dump = Contents(folder_ / "cells.bin");
  ASSERT_EQ(dump.size(), 4000u);
  EXPECT_EQ(dump[0], 'H');
  EXPECT_EQ(dump[1], '\x1F');
  EXPECT_EQ(dump[2], ' ');
  EXPECT_EQ(dump[3], '\x07');
}

// The trace and the frames directory fail as early as open_outputs; a dump that cannot be written
// is reported by finish.
TEST_F(HeadlessOutputsTest, OutputsThatCannotBeWrittenAreNamed) {
  const fs::path missing = folder_ / "no-such-folder" / "file";
  {
    HeadlessOutputs outputs;
    outputs.trace = missing;
    HeadlessFrontEnd front_end({}, outputs);
    EXPECT_NE(front_end.open_outputs().find(missing.string()), std::string::npos);
  }
  {
    // A plain file where the directory should be keeps it from being created.
    std::ofstream(folder_ / "plain-file") << "x";
    HeadlessOutputs outputs;
    outputs.frames_directory = folder_ / "plain-file";
    HeadlessFrontEnd front_end({}, outputs);
    EXPECT_NE(front_end.open_outputs().find("plain-file"), std::string::npos);
  }
  {
    HeadlessOutputs outputs;
    outputs.dump = missing;
    HeadlessFrontEnd front_end({}, outputs);
    machine::Machine machine(front_end, {});
    EXPECT_NE(front_end.finish(machine.vga()).find(missing.string()), std::string::npos);
  }
}

}  // namespace
}  // namespace vel3::frontends
