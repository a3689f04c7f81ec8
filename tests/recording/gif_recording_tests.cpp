#include "frontends/recording/gif_recording.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "machine/text_cells.h"
#include "support/gif_playback.h"

namespace vel3::frontends {
namespace {

using machine::FrameImage;
using machine::kFrameHeight;
using machine::kFrameWidth;

constexpr double kFramePeriodNs = 1e9 / 70.087;
// The adapter's own 720x400, pixel for pixel.
const RecordingOptions kSquarePixels{.pixel_shape = PixelShape::kSquare, .size = {}, .loop = false};

class FakeFrame final : public machine::PresentedFrame {
 public:
  FakeFrame(std::uint64_t number, const FrameImage& image, bool changed)
      : number_(number), image_(image), changed_(changed) {}
  std::uint64_t number() const override { return number_; }
  machine::MachineTime time() const override {
    return static_cast<machine::MachineTime>(static_cast<double>(number_) * kFramePeriodNs);
  }
  bool changed() const override { return changed_; }
  const FrameImage& image() const override { return image_; }
  machine::FrameScan scan() const override { return {}; }
  machine::TextCellView text_cells() const override { return {}; }
  void feed_picture_sources(const machine::PictureSourceSink& sink) const override {
    sink(image().rgba);
  }

 private:
  std::uint64_t number_;
  const FrameImage& image_;
  bool changed_;
};

void FillRectangle(FrameImage& image, int left, int top, int width, int height,
                   std::array<std::uint8_t, 3> rgb) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * kFrameWidth + x) * 4];
      pixel[0] = rgb[0];
      pixel[1] = rgb[1];
      pixel[2] = rgb[2];
      pixel[3] = 0xFF;
    }
  }
}

class GifRecordingTest : public ::testing::Test {
 protected:
  // Tests may run side by side, each as a process of its own.
  std::filesystem::path path_ =
      std::filesystem::path(::testing::TempDir()) /
      (std::string("vel3-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
       "-" + std::to_string(getpid()) + ".gif");
  void TearDown() override { std::filesystem::remove(path_); }
};

TEST_F(GifRecordingTest, FramesDecodeToThePicturesShownForTheMachineTime) {
  std::string error;
  auto recording = GifRecording::Create(path_, kSquarePixels, error);
  ASSERT_TRUE(recording) << error;

  std::vector<FrameImage> pictures;
  FrameImage image{};
  FillRectangle(image, 0, 0, kFrameWidth, kFrameHeight, {0, 0, 0});
  std::uint64_t number = 0;
  // A picture, a change in one corner, a screen of many colours, then the
  // same picture again flagged as changed: that last one merges.
  const std::array<std::uint64_t, 4> lasting_frames{3, 7, 1, 12};
  for (int step = 0; step < 4; ++step) {
    if (step == 1)
      FillRectangle(image, 700, 380, 20, 20, {255, 85, 85});
    if (step == 2) {
      for (int y = 0; y < kFrameHeight; ++y) {
        FillRectangle(image, 0, y, kFrameWidth, 1,
                      {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(y * 3), 170});
      }
    }
    if (step < 3)
      pictures.push_back(image);
    for (std::uint64_t k = 0; k < lasting_frames[step]; ++k, ++number) {
      recording->add(FakeFrame(number, image, k == 0));
    }
  }
  const auto end = static_cast<machine::MachineTime>(static_cast<double>(number) * kFramePeriodNs);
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
  auto recording = GifRecording::Create("/nonexistent-folder/clip.gif", kSquarePixels, error);
  EXPECT_FALSE(recording);
  EXPECT_NE(error.find("/nonexistent-folder/clip.gif"), std::string::npos) << error;
}

}  // namespace
}  // namespace vel3::frontends
