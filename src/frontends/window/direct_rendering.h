#pragma once

// Whether a window's display can draw with a graphics card at all. An X
// server without direct rendering (Xvfb, a display reached over the network)
// gives OpenGL only as Mesa drawing with the processor, which costs more of it
// than SDL's own software renderer and tens of megabytes of memory besides;
// asking the X server first means that OpenGL is not even loaded to find out.

#include <SDL.h>

namespace vel3::frontends {

// False only when the window is on an X server with neither DRI3 nor DRI2;
// true for other window systems, which are asked by creating a renderer.
bool MayRenderDirectly(SDL_Window* window);

}  // namespace vel3::frontends
