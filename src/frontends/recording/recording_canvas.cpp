/*
 * Scales machine frames into one RGBA buffer of the recording's size. The constructor fixes the
 * picture's place and paints the buffer opaque black; draw() then aims the scaler at that place
 * alone and returns the same buffer each time, so a caller copies what it wants to keep.
 */
#include "frontends/recording/recording_canvas.h"

namespace vel3::frontends {
namespace {

constexpr int kBytesPerPixel = 4;
constexpr picture::PixelSize kFrameSize{machine::kFrameWidth, machine::kFrameHeight};

picture::PixelSize ShapeOf(PixelShape shape) {
  return shape == PixelShape::kMonitor ? picture::PixelSize{4, 3} : kFrameSize;
}

}  // namespace

RecordingCanvas::RecordingCanvas(picture::PixelSize size, PixelShape shape)
    : size_(size),
      picture_(picture::LargestFit(size, ShapeOf(shape))),
      scaler_(kFrameSize, {picture_.width, picture_.height}, kBytesPerPixel),
      pixels_(static_cast<std::size_t>(size.width) * size.height * kBytesPerPixel, 0) {
  // Black, opaque, where the picture does not reach.
  for (std::size_t i = 3; i < pixels_.size(); i += kBytesPerPixel)
    pixels_[i] = 0xFF;
}

const std::vector<std::uint8_t>& RecordingCanvas::draw(const machine::FrameImage& image) {
  const int pitch = size_.width * kBytesPerPixel;
  // The picture's top left byte: at x 10, y 2 on a canvas 100 wide, 2 * 400 + 10 * 4 = 840.
  std::uint8_t* corner =
      pixels_.data() + static_cast<std::size_t>(picture_.y) * pitch + picture_.x * kBytesPerPixel;
  scaler_.scale_lines({image.rgba.data(), kFrameSize, kBytesPerPixel, 0},
                      {0, machine::kFrameHeight - 1}, corner, pitch);
  return pixels_;
}

}  // namespace vel3::frontends
