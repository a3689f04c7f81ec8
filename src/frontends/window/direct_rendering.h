#pragma once

// Whether a window's display draws with a graphics card. An OpenGL that
// draws with the processor (Mesa's llvmpipe: Xvfb, a display reached over
// the network, a machine without a graphics driver) costs more of it than
// SDL's own software renderer, and holds tens of megabytes that stay mapped
// once loaded. So an X server is first asked whether it renders directly at
// all (DRI3 or DRI2); when it does, OpenGL is asked what draws in a child
// process, which takes what it loaded with it when it ends.

#include <SDL.h>

namespace vel3::frontends {

// False when the window is on an X server without direct rendering, or whose
// OpenGL draws with the processor; true otherwise, and for other window
// systems, where SDL's choice of renderer holds.
bool RendersOnAGraphicsCard(SDL_Window* window);

}  // namespace vel3::frontends
