#pragma once

// How the window front end is asked to show the picture; what the vel3
// command knows of the window without loading it.

#include <string>

#include "frontends/window/window_geometry.h"

namespace vel3::frontends {

enum class PictureScaling {
  // On the graphics card when the renderer has one and can render into
  // textures; otherwise in software.
  kChosenByRenderer,
  kWithRenderTargets,
  kInSoftware,
};

struct WindowOptions {
  // The window opens at this many times the picture's shape; 0 for the
  // largest that fits the screen. A scale that does not fit is brought down
  // to one that does, with a warning.
  int scale = 0;
  bool fullscreen = false;
  // Pixels shown square (720x400) instead of as a 4:3 monitor shows them.
  bool square_pixels = false;
  // The largest picture that fits, or only whole multiples of its shape.
  PictureFit fit = PictureFit::kLargest;
  // After the program ends, the last picture stays until a key is pressed.
  bool linger = true;
  std::string title = "vel3";
  // Tests choose how the picture is scaled; the reader leaves it to the renderer.
  PictureScaling scaling = PictureScaling::kChosenByRenderer;
};

// Why no window opens where the environment names no display.
inline constexpr char kNoDisplayIsSet[] =
    "no display can be opened (no X11 or Wayland display is set)";

}  // namespace vel3::frontends
