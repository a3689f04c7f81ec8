#pragma once

// A recording's frame: the adapter's 720x400 picture scaled sharply into the
// largest rectangle of its shape that fits the recording's size, centred on
// black.

#include <cstdint>
#include <vector>

#include "frontends/recording/recording.h"
#include "machine/frame.h"
#include "picture/sharp_scaling.h"

namespace vel3::frontends {

class RecordingCanvas {
 public:
  RecordingCanvas(picture::PixelSize size, PixelShape shape);

  picture::PixelSize size() const { return size_; }
  // Draws `image` and returns the frame, RGBA, rows packed.
  const std::vector<std::uint8_t>& draw(const machine::FrameImage& image);
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  picture::PixelSize size_;
  picture::PixelRect picture_;
  picture::SharpScaler scaler_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace vel3::frontends
