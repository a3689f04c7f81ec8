#pragma once

// A video file decoded with FFmpeg's libraries, for tests of recordings.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vel3::frontends {

// A video decoded with FFmpeg's libraries: its codec, size, length and
// frames.
struct DecodedVideo {
  std::string codec;
  int width = 0;
  int height = 0;
  // From the start of the first frame to the end of the last.
  double seconds = 0;
  std::size_t frame_count = 0;
  // When each frame begins, in seconds, in the order decoded.
  std::vector<double> timestamps;
  // RGBA, when kept.
  std::vector<std::vector<std::uint8_t>> frames;
};

enum class VideoFrames { kKeep, kCountOnly };

// Adds a test failure when the file cannot be read.
DecodedVideo DecodeVideo(const std::filesystem::path& path, VideoFrames frames);

}  // namespace vel3::frontends
