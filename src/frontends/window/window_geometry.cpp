#include "frontends/window/window_geometry.h"

#include <algorithm>
#include <cmath>

#include "machine/frame.h"

namespace vel3::frontends {
namespace {

// 400 lines shown 1.35 times as tall: 540.
constexpr int kMonitorHeight = machine::kFrameHeight * 27 / 20;

int WholeScaleThatFits(PixelSize bounds, PixelSize shape) {
  return std::min(bounds.width / shape.width, bounds.height / shape.height);
}

}  // namespace

PixelSize PictureShape(bool square_pixels) {
  return {machine::kFrameWidth, square_pixels ? machine::kFrameHeight : kMonitorHeight};
}

PixelSize ScaledPicture(int scale, bool square_pixels) {
  const PixelSize shape = PictureShape(square_pixels);
  return {shape.width * scale, shape.height * scale};
}

int LargestScaleThatFits(PixelSize bounds, bool square_pixels) {
  return std::max(1, WholeScaleThatFits(bounds, PictureShape(square_pixels)));
}

PixelRect PicturePlacement(PixelSize output, bool square_pixels) {
  const PixelSize shape = PictureShape(square_pixels);
  PixelSize picture;
  if (const int scale = WholeScaleThatFits(output, shape); scale >= 1) {
    picture = ScaledPicture(scale, square_pixels);
  } else {
    const double fraction = std::min(static_cast<double>(output.width) / shape.width,
                                     static_cast<double>(output.height) / shape.height);
    picture = {std::max(1, static_cast<int>(std::lround(shape.width * fraction))),
               std::max(1, static_cast<int>(std::lround(shape.height * fraction)))};
  }
  return {(output.width - picture.width) / 2, (output.height - picture.height) / 2, picture.width,
          picture.height};
}

}  // namespace vel3::frontends
