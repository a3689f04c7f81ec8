#pragma once

// Where the adapter's 720x400 picture goes in a window, and where the window
// goes on the screen. A monitor of the period showed the picture 4:3, each
// pixel 1.35 times as tall as wide (720x540 when one pixel wide); with square
// pixels it is 720x400, 9:5. The picture fills the largest rectangle of its
// shape that fits, or with whole-number scaling the largest whole multiple of
// its shape; it is centred, with black around it.

#include "picture/picture_fit.h"

namespace vel3::frontends {

enum class PictureFit {
  // The largest rectangle of the picture's shape.
  kLargest,
  // The largest whole multiple of the shape; when not even one fits, the
  // largest rectangle.
  kWholeScale,
};

// The picture's shape at scale 1: 720x540, or 720x400 with square pixels.
picture::PixelSize PictureShape(bool square_pixels);

// The picture at `scale` times its shape.
picture::PixelSize ScaledPicture(int scale, bool square_pixels);

// The picture's place in an output of `output` pixels.
picture::PixelRect PicturePlacement(picture::PixelSize output, bool square_pixels, PictureFit fit);

// What the window system draws around a window's inside (title bar, edges).
struct WindowFrame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

struct WindowOpening {
  // The window's inside, in screen coordinates.
  picture::PixelRect inside;
  // The whole multiple of the picture's shape it is; 0 when it is the
  // largest rectangle of the shape that fits instead.
  int scale = 0;
};

// The window opened in the middle of the screen's `usable` area (without its
// panels), with its `frame` inside that area too: at `requested_scale` times
// the picture's shape, brought down to the largest whole multiple that fits
// when it does not; without a requested scale, as `fit` says, the largest
// rectangle of the shape that fits or the largest whole multiple. Where not
// even one whole picture fits, the largest rectangle that does.
WindowOpening OpenWindowIn(picture::PixelRect usable, WindowFrame frame, int requested_scale,
                           bool square_pixels, PictureFit fit);

}  // namespace vel3::frontends
