#include "frontends/window/window_geometry.h"

#include <algorithm>

#include "machine/frame.h"

namespace vel3::frontends {
namespace {

// 400 lines shown 1.35 times as tall: 540.
constexpr int kMonitorHeight = machine::kFrameHeight * 27 / 20;

int WholeScaleThatFits(PixelSize bounds, PixelSize shape) {
  return std::min(bounds.width / shape.width, bounds.height / shape.height);
}

PixelRect Centred(PixelSize picture, PixelSize output) {
  return {(output.width - picture.width) / 2, (output.height - picture.height) / 2, picture.width,
          picture.height};
}

}  // namespace

PixelSize PictureShape(bool square_pixels) {
  return {machine::kFrameWidth, square_pixels ? machine::kFrameHeight : kMonitorHeight};
}

PixelSize ScaledPicture(int scale, bool square_pixels) {
  const PixelSize shape = PictureShape(square_pixels);
  return {shape.width * scale, shape.height * scale};
}

PixelRect PicturePlacement(PixelSize output, bool square_pixels, PictureFit fit) {
  const PixelSize shape = PictureShape(square_pixels);
  if (const int scale = WholeScaleThatFits(output, shape);
      fit == PictureFit::kWholeScale && scale >= 1) {
    return Centred(ScaledPicture(scale, square_pixels), output);
  }
  return LargestFit(output, shape);
}

WindowOpening OpenWindowIn(PixelRect usable, WindowFrame frame, int requested_scale,
                           bool square_pixels, PictureFit fit) {
  const PixelSize room{std::max(1, usable.width - frame.left - frame.right),
                       std::max(1, usable.height - frame.top - frame.bottom)};
  const PixelSize shape = PictureShape(square_pixels);
  int scale = WholeScaleThatFits(room, shape);
  if (requested_scale > 0)
    scale = std::min(scale, requested_scale);
  else if (fit == PictureFit::kLargest)
    scale = 0;
  PixelSize inside = ScaledPicture(scale, square_pixels);
  if (scale < 1) {
    const PixelRect largest = LargestFit(room, shape);
    inside = {largest.width, largest.height};
  }
  const PixelRect centred = Centred(inside, room);
  return {{usable.x + frame.left + centred.x, usable.y + frame.top + centred.y, inside.width,
           inside.height},
          std::max(scale, 0)};
}

}  // namespace vel3::frontends
