// Recordings of a whole reading of the bundled issue, made by the vel3
// command on the headless front end: the title, the menu, a section, an
// entry, and the way out to the farewell picture, about fifteen seconds of
// machine time.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "decoded_video.h"
#include "support/gif_playback.h"

namespace vel3::frontends {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWholeReading = "Enter Down Enter Down Enter Esc Esc Esc";

class WholeReading : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder_); }
  void TearDown() override { fs::remove_all(folder_); }

  // Reads the issue with `record_options`; returns the machine time of the
  // last frame shown, in seconds, from the first.
  double Read(const std::string& record_options) {
    const fs::path trace = folder_ / "trace.txt";
    const std::string command = std::string("'") + VEL3_EXECUTABLE + "' '" + VEL3_ISSUE_FOLDER +
                                "' --keys '" + kWholeReading + "' --trace '" + trace.string() +
                                "' " + record_options + " 2>'" + (folder_ / "err.txt").string() +
                                "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream lines(trace);
    double first_ms = -1;
    double last_ms = 0;
    for (std::string line; std::getline(lines, line);) {
      last_ms = std::stod(line);
      if (first_ms < 0)
        first_ms = last_ms;
    }
    return (last_ms - first_ms) / 1000;
  }

  fs::path folder_ =
      fs::path(::testing::TempDir()) / ("vel3-whole-reading-" + std::to_string(::getpid()));
};

TEST_F(WholeReading, AsAGifPlaysInTheMachinesTimeInTheMonitorsShape) {
  const fs::path gif = folder_ / "reading.gif";
  const double machine_seconds = Read("--record '" + gif.string() + "'");
  ASSERT_GT(machine_seconds, 10);

  const testing::PlayedGif played = testing::PlayGif(gif, testing::GifPictures::kTimingOnly);
  EXPECT_EQ(played.width, 720);
  EXPECT_EQ(played.height, 540);
  EXPECT_FALSE(played.loops);
  ASSERT_FALSE(played.delays_hundredths.empty());
  EXPECT_GE(*std::min_element(played.delays_hundredths.begin(), played.delays_hundredths.end()), 2);
  EXPECT_NEAR(played.total_hundredths() / 100.0, machine_seconds, machine_seconds * 0.01);
}

TEST_F(WholeReading, AsAnMp4DecodesToTheMachinesTime) {
  const fs::path video = folder_ / "reading.mp4";
  const double machine_seconds = Read("--record '" + video.string() + "' --record-size 720x540");
  ASSERT_GT(machine_seconds, 10);

  const DecodedVideo decoded = DecodeVideo(video, VideoFrames::kCountOnly);
  EXPECT_EQ(decoded.codec, "h264");
  EXPECT_EQ(decoded.width, 720);
  EXPECT_EQ(decoded.height, 540);
  EXPECT_NEAR(decoded.seconds, machine_seconds, machine_seconds * 0.01);
  // 60 frames a second unless told.
  EXPECT_NEAR(static_cast<double>(decoded.frame_count) / 60, machine_seconds,
              machine_seconds * 0.01);
}

}  // namespace
}  // namespace vel3::frontends
