#pragma once

// What the window system draws around a window: title bar and edges.

#include <SDL.h>

#include "frontends/window/window_geometry.h"

namespace vel3::frontends {

// The frame around `window`, which has been shown. Window managers that
// announce it (_NET_FRAME_EXTENTS) are asked through SDL; for the others on
// X (twm and its kind) it is measured from the frame window they put the
// window in. No frame at all when there is none, or none can be found.
WindowFrame FrameAround(SDL_Window* window);

}  // namespace vel3::frontends
