#include "frontends/recording/video_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "decoded_video.h"
#include "fake_frame.h"
#include "machine/vga.h"

namespace vel3::frontends {
namespace {

using machine::FrameImage;
using machine::kFrameHeight;
using machine::kFrameWidth;

// The colour at (x, y) of a decoded frame, each channel within `tolerance`.
void ExpectColourAt(const DecodedVideo& video, std::size_t frame, int x, int y,
                    std::array<int, 3> rgb, int tolerance) {
  // Stops this helper before it reads past the kept frames; the test that called it goes on.
  ASSERT_LT(frame, video.frames.size());
  const std::uint8_t* pixel =
      &video.frames[frame][(static_cast<std::size_t>(y) * video.width + x) * 4];
  for (int channel = 0; channel < 3; ++channel) {
    // Lossy compression and the way through YUV shift the colours a little, so an exact match
    // cannot be asked for.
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
  // The format's name and the process id keep tests that run side by side apart, and the extension
  // is what format() goes by.
  std::filesystem::path path_ = std::filesystem::path(::testing::TempDir()) /
                                (std::string("vel3-video-") + GetParam().name + "-" +
                                 std::to_string(getpid()) + GetParam().extension);
  void TearDown() override { std::filesystem::remove(path_); }

  // Goes by path_ even when a test records somewhere else, such as the pipe, whose own name ends
  // in .fifo.
  RecordingFormat format() const { return RecordingFormatOf(path_); }
};

// How a recording two seconds long comes out at a frame rate: its frames,
// and the video frames at which the machine's frames 41 and 70 are first shown.
struct FrameRate {
  const char* name;
  int frames_per_second;
  std::size_t frame_count;
  std::size_t first_red;
  std::size_t first_white;
};

TEST_P(VideoRecordingTest, EachFrameShowsThePictureOfItsMoment) {
  const std::vector<FrameRate> rates{
      // One video frame for each of the machine's.
      {"70: the adapter's own rate", kMachineVideoFrameRate, 140, 41, 70},
      // Machine frame 41 begins at 0.5850 s, after the moment of video frame
      // 35 (0.5833 s): it is shown first at 36/60 s. Frame 70 begins at
      // 0.9988 s, shown first at 60/60 s.
      {"60: a 60 Hz screen's", kDefaultVideoFrameRate, 120, 36, 60},
  };
  for (const FrameRate& rate : rates) {
    SCOPED_TRACE(rate.name);
    RecordingOptions options;
    options.size = {720, 540};
    options.frames_per_second = rate.frames_per_second;
    std::string error;
    auto recording = CreateVideoRecording(path_, format(), options, error);
    ASSERT_TRUE(recording) << error;

    // Black for 41 machine frames, a red block in the bottom right corner for
    // 29, then a white screen; the run ends 70 frames later, two seconds in all.
    FrameImage image{};
    Fill(image, 0, 0, kFrameWidth, kFrameHeight, {0, 0, 0});
    for (std::uint64_t number = 0; number < 140; ++number) {
      const bool changes = number == 0 || number == 41 || number == 70;
      if (number == 41)
        Fill(image, 360, 200, 360, 200, {255, 85, 85});
      if (number == 70)
        Fill(image, 0, 0, kFrameWidth, kFrameHeight, {255, 255, 255});
      recording->add(FakeFrame(number, image, changes));
    }
    const machine::MachineTime end = FrameTime(140);
    ASSERT_EQ(recording->finish(end), "");

    const DecodedVideo video = DecodeVideo(path_, VideoFrames::kKeep);
    EXPECT_EQ(video.codec, GetParam().codec);
    EXPECT_EQ(video.width, 720);
    EXPECT_EQ(video.height, 540);
    ASSERT_EQ(video.frame_count, rate.frame_count);
    EXPECT_NEAR(video.seconds, end / 1e9, end / 1e9 * 0.01);
    // Frame k begins at k / rate seconds: 70.087 or 60 a second (WebM keeps
    // times in whole milliseconds).
    const double frame_seconds = rate.frames_per_second == kMachineVideoFrameRate
                                     ? machine::Vga::kFramePeriodNs / 1e9
                                     : 1.0 / rate.frames_per_second;
    std::vector<double> timestamps = video.timestamps;
    std::sort(timestamps.begin(), timestamps.end());
    for (std::size_t k = 0; k < timestamps.size(); ++k)
      ASSERT_NEAR(timestamps[k], k * frame_seconds, 0.0006) << "frame " << k;
    // The block's corner falls on (360, 270) of the 4:3 picture; the colours
    // change exactly at the frames whose moments the machine's changes reach.
    ExpectColourAt(video, rate.first_red - 1, 540, 400, {0, 0, 0}, 6);
    ExpectColourAt(video, rate.first_red, 540, 400, {255, 85, 85}, 12);
    ExpectColourAt(video, rate.first_red, 180, 135, {0, 0, 0}, 6);
    ExpectColourAt(video, rate.first_white - 1, 540, 400, {255, 85, 85}, 12);
    ExpectColourAt(video, rate.first_white, 180, 135, {255, 255, 255}, 6);
    ExpectColourAt(video, rate.frame_count - 1, 700, 520, {255, 255, 255}, 6);
    std::filesystem::remove(path_);
  }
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
  options.frames_per_second = kMachineVideoFrameRate;
  std::string error;
  auto recording = CreateVideoRecording(fifo, format(), options, error);
  ASSERT_TRUE(recording) << error;
  FrameImage image{};
  for (std::uint64_t number = 0; number < 70; ++number) {
    if (number == 35)
      Fill(image, 0, 0, kFrameWidth, kFrameHeight, {255, 255, 255});
    recording->add(FakeFrame(number, image, number == 0 || number == 35));
  }
  const std::string finished = recording->finish(FrameTime(70));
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
  EXPECT_FALSE(CreateVideoRecording(missing, format(), {}, error));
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
