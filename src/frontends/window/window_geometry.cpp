/*
 * Computes, in whole pixels, where the picture goes inside a window and where the window goes on
 * the screen. Both answers start from the picture's shape at scale 1 and use either a whole
 * multiple of it or picture::LargestFit. Nothing is remembered between calls; WindowFrontEnd asks
 * for the opening twice, first with an empty frame and again once the real one is known.
 */
#include "frontends/window/window_geometry.h"

#include <algorithm>

#include "machine/frame.h"

namespace vel3::frontends {
namespace {

// 400 lines shown 1.35 times as tall: 540.
constexpr int kMonitorHeight = machine::kFrameHeight * 27 / 20;

// Integer division rounds down, so 1910x1005 with a 720x540 shape gives min(2, 1) = 1, and 0 means
// that one side is too small.
int WholeScaleThatFits(picture::PixelSize bounds, picture::PixelSize shape) {
  return std::min(bounds.width / shape.width, bounds.height / shape.height);
}

picture::PixelRect Centred(picture::PixelSize picture, picture::PixelSize output) {
  return {(output.width - picture.width) / 2, (output.height - picture.height) / 2, picture.width,
          picture.height};
}

}  // namespace

picture::PixelSize PictureShape(bool square_pixels) {
  return {machine::kFrameWidth, square_pixels ? machine::kFrameHeight : kMonitorHeight};
}

picture::PixelSize ScaledPicture(int scale, bool square_pixels) {
  const picture::PixelSize shape = PictureShape(square_pixels);
  return {shape.width * scale, shape.height * scale};
}

picture::PixelRect PicturePlacement(picture::PixelSize output, bool square_pixels, PictureFit fit) {
  const picture::PixelSize shape = PictureShape(square_pixels);
  if (const int scale = WholeScaleThatFits(output, shape);
      fit == PictureFit::kWholeScale && scale >= 1) {
    return Centred(ScaledPicture(scale, square_pixels), output);
  }
  return picture::LargestFit(output, shape);
}

WindowOpening OpenWindowIn(picture::PixelRect usable, WindowFrame frame, int requested_scale,
                           bool square_pixels, PictureFit fit) {
  // At least 1 pixel each way, even when the frame takes up the whole usable area.
  const picture::PixelSize room{std::max(1, usable.width - frame.left - frame.right),
                                std::max(1, usable.height - frame.top - frame.bottom)};
  const picture::PixelSize shape = PictureShape(square_pixels);
  int scale = WholeScaleThatFits(room, shape);
  // A request overrides `fit` but can only lower the scale. The 0 set for kLargest selects the
  // LargestFit branch below and is also the scale returned.
  if (requested_scale > 0)
    scale = std::min(scale, requested_scale);
  else if (fit == PictureFit::kLargest)
    scale = 0;
  picture::PixelSize inside = ScaledPicture(scale, square_pixels);
  if (scale < 1) {
    const picture::PixelRect largest = picture::LargestFit(room, shape);
    inside = {largest.width, largest.height};
  }
  const picture::PixelRect centred = Centred(inside, room);
  return {{usable.x + frame.left + centred.x, usable.y + frame.top + centred.y, inside.width,
           inside.height},
          std::max(scale, 0)};
}

}  // namespace vel3::frontends
