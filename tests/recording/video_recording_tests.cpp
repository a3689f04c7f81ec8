#include "frontends/recording/video_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "decoded_video.h"
#include "machine/vga.h"

namespace vel3::frontends {
namespace {

using machine::FrameImage;
using machine::kFrameHeight;
using machine::kFrameWidth;

class FakeFrame final : public machine::PresentedFrame {
 public:
  FakeFrame(std::uint64_t number, const FrameImage& image, bool changed)
      : number_(number), image_(image), changed_(changed) {}
  std::uint64_t number() const override { return number_; }
  machine::MachineTime time() const override {
    return std::llround(static_cast<double>(number_) * machine::Vga::kFramePeriodNs);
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

void Fill(FrameImage& image, int left, int top, int width, int height,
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

// The colour at (x, y) of a decoded frame, each channel within `tolerance`.
void ExpectColourAt(const DecodedVideo& video, std::size_t frame, int x, int y,
                    std::array<int, 3> rgb, int tolerance) {
  ASSERT_LT(frame, video.frames.size());
  const std::uint8_t* pixel =
      &video.frames[frame][(static_cast<std::size_t>(y) * video.width + x) * 4];
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_NEAR(pixel[channel], rgb[channel], tolerance)
        << "frame " << frame << " at " << x << "," << y << " channel " << channel;
  }
}

struct Format {
  const char* name;
  const char* extension;
  const char* codec;
};

void PrintTo(const Format& format, std::ostream* out) {
  *out << format.name;
}

class VideoRecordingTest : public ::testing::TestWithParam<Format> {
 protected:
  std::filesystem::path path_ = std::filesystem::path(::testing::TempDir()) /
                                (std::string("vel3-video-") + GetParam().name + "-" +
                                 std::to_string(getpid()) + GetParam().extension);
  void TearDown() override { std::filesystem::remove(path_); }

  RecordingFormat format() const { return RecordingFormatOf(path_); }
};

TEST_P(VideoRecordingTest, EveryPictureLastsAsLongAsTheMachineShowedIt) {
  RecordingOptions options;
  options.size = {720, 540};
  std::string error;
  auto recording = VideoRecording::Create(path_, format(), options, error);
  ASSERT_TRUE(recording) << error;

  // Black for 35 frames, a red block in the bottom right corner for 35, then
  // a white screen; the run ends 70 frames later, two seconds in all.
  FrameImage image{};
  Fill(image, 0, 0, kFrameWidth, kFrameHeight, {0, 0, 0});
  for (std::uint64_t number = 0; number < 140; ++number) {
    const bool changes = number == 0 || number == 35 || number == 70;
    if (number == 35)
      Fill(image, 360, 200, 360, 200, {255, 85, 85});
    if (number == 70)
      Fill(image, 0, 0, kFrameWidth, kFrameHeight, {255, 255, 255});
    recording->add(FakeFrame(number, image, changes));
  }
  const auto end = std::llround(140 * machine::Vga::kFramePeriodNs);
  ASSERT_EQ(recording->finish(end), "");

  const DecodedVideo video = DecodeVideo(path_, VideoFrames::kKeep);
  EXPECT_EQ(video.codec, GetParam().codec);
  EXPECT_EQ(video.width, 720);
  EXPECT_EQ(video.height, 540);
  ASSERT_EQ(video.frame_count, 140u) << "one video frame for each of the machine's";
  EXPECT_NEAR(video.seconds, end / 1e9, end / 1e9 * 0.01);
  // The block's corner falls on (360, 270) of the 4:3 picture; the colours
  // change exactly at frames 35 and 70.
  ExpectColourAt(video, 34, 540, 400, {0, 0, 0}, 6);
  ExpectColourAt(video, 35, 540, 400, {255, 85, 85}, 12);
  ExpectColourAt(video, 35, 180, 135, {0, 0, 0}, 6);
  ExpectColourAt(video, 69, 540, 400, {255, 85, 85}, 12);
  ExpectColourAt(video, 70, 180, 135, {255, 255, 255}, 6);
  ExpectColourAt(video, 139, 700, 520, {255, 255, 255}, 6);
}

TEST_P(VideoRecordingTest, IntoAPipeItIsWrittenWithoutGoingBack) {
  const std::filesystem::path fifo = path_.string() + ".fifo";
  const std::filesystem::path copy = path_;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The pipe's reader, which keeps what comes through as the test's video.
  std::thread reader([&fifo, &copy] {
    std::ifstream in(fifo, std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
  });
  RecordingOptions options;
  options.size = {720, 540};
  std::string error;
  auto recording = VideoRecording::Create(fifo, format(), options, error);
  ASSERT_TRUE(recording) << error;
  FrameImage image{};
  for (std::uint64_t number = 0; number < 70; ++number) {
    if (number == 35)
      Fill(image, 0, 0, kFrameWidth, kFrameHeight, {255, 255, 255});
    recording->add(FakeFrame(number, image, number == 0 || number == 35));
  }
  const std::string finished = recording->finish(std::llround(70 * machine::Vga::kFramePeriodNs));
  recording.reset();
  reader.join();
  std::filesystem::remove(fifo);
  ASSERT_EQ(finished, "");

  const DecodedVideo video = DecodeVideo(copy, VideoFrames::kKeep);
  EXPECT_EQ(video.codec, GetParam().codec);
  ASSERT_EQ(video.frame_count, 70u);
  ExpectColourAt(video, 34, 360, 270, {0, 0, 0}, 6);
  ExpectColourAt(video, 35, 360, 270, {255, 255, 255}, 6);
}

TEST_P(VideoRecordingTest, AFileThatCannotBeWrittenIsNamed) {
  const std::filesystem::path missing = std::filesystem::path("/nonexistent-folder/clip") +=
      GetParam().extension;
  std::string error;
  EXPECT_FALSE(VideoRecording::Create(missing, format(), {}, error));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoRecordingTest,
                         ::testing::Values(Format{"H264_in_MP4", ".mp4", "h264"},
                                           Format{"VP9_in_WebM", ".webm", "vp9"}),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vel3::frontends
