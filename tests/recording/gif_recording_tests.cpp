#include "frontends/recording/gif_recording.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "fake_frame.h"
#include "support/gif_playback.h"

namespace vel3::frontends {
namespace {

using machine::FrameImage;
using machine::kFrameHeight;
using machine::kFrameWidth;

// The adapter's own 720x400, pixel for pixel.
const RecordingOptions kSquarePixels{.pixel_shape = PixelShape::kSquare, .size = {}, .loop = false};

class GifRecordingTest : public ::testing::Test {
 protected:
  // Tests may run side by side, each as a process of its own.
  std::filesystem::path path_ =
      std::filesystem::path(::testing::TempDir()) /
      (std::string("vel3-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
       "-" + std::to_string(getpid()) + ".gif");
  // Removing a file that was never made is no error, so this also suits the test whose recording
  // fails.
  void TearDown() override { std::filesystem::remove(path_); }
};

TEST_F(GifRecordingTest, FramesDecodeToThePicturesShownForTheMachineTime) {
  std::string error;
  auto recording = CreateGifRecording(path_, kSquarePixels, error);
  ASSERT_TRUE(recording) << error;

  std::vector<FrameImage> pictures;
  FrameImage image{};
  Fill(image, 0, 0, kFrameWidth, kFrameHeight, {0, 0, 0});
  std::uint64_t number = 0;
  // A picture, a change in one corner, a screen of many colours, then the
  // same picture again flagged as changed: that last one merges.
  const std::array<std::uint64_t, 4> lasting_frames{3, 7, 1, 12};
  for (int step = 0; step < 4; ++step) {
    if (step == 1)
      Fill(image, 700, 380, 20, 20, {255, 85, 85});
    if (step == 2) {
      for (int y = 0; y < kFrameHeight; ++y) {
        Fill(image, 0, y, kFrameWidth, 1,
             {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(y * 3), 170});
      }
    }
    if (step < 3)
      pictures.push_back(image);
    for (std::uint64_t k = 0; k < lasting_frames[step]; ++k, ++number) {
      recording->add(FakeFrame(number, image, k == 0));
    }
  }
  const machine::MachineTime end = FrameTime(number);
  ASSERT_EQ(recording->finish(end), "");

  const testing::PlayedGif played = testing::PlayGif(path_);
  ASSERT_EQ(played.pictures.size(), 3u);
  // The third picture has more colours than a GIF frame holds and is
  // approximated; the first two must come back exactly.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(
        std::memcmp(played.pictures[i].data(), pictures[i].rgba.data(), pictures[i].rgba.size()), 0)
        << "frame " << i;
  }
  EXPECT_NEAR(played.total_hundredths(), end / 1e7, 1.0) << "the delays add up to the machine time";
  EXPECT_EQ(played.delays_hundredths[0], 4) << "3 frames of 1/70 s";
}

TEST_F(GifRecordingTest, AFileThatCannotBeWrittenIsNamed) {
  std::string error;
  auto recording = CreateGifRecording("/nonexistent-folder/clip.gif", kSquarePixels, error);
  EXPECT_FALSE(recording);
  EXPECT_NE(error.find("/nonexistent-folder/clip.gif"), std::string::npos) << error;
}

}  // namespace
}  // namespace vel3::frontends
