/*
 * Finds how far the window system's decoration reaches beyond each side of a window. FrameAround
 * takes SDL's answer when it names at least one edge; otherwise, on X11, it passes the native
 * display and window to MeasuredX11Frame. Every failure ends in a frame of zeros, so callers need
 * no error path.
 */
#include "frontends/window/window_frame.h"

// SDL's window-system information brings Xlib with it, and Xlib's macros
// (None, Bool, Status, ...), which stay in this file.
#include <SDL_syswm.h>

namespace vel3::frontends {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The frame of a reparenting window manager: the window's ancestor just
// below the root window, less the window itself.
WindowFrame MeasuredX11Frame(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window top_level = window;
  for (Window current = window;;) {
    // XQueryTree allocates a new child list on each call, so it is freed on every step up although
    // only the parent is wanted.
    if (XQueryTree(display, current, &root, &parent, &children, &count) == 0)
      return {};
    if (children != nullptr)
      XFree(children);
    if (parent == root || parent == 0)
      break;
    top_level = parent;
    current = parent;
  }
  // The window sits directly below the root, so nothing was wrapped around it.
  if (top_level == window)
    return {};
  XWindowAttributes frame{};
  XWindowAttributes inside{};
  int x = 0;
  int y = 0;
  Window child = 0;
  if (XGetWindowAttributes(display, top_level, &frame) == 0 ||
      XGetWindowAttributes(display, window, &inside) == 0 ||
      XTranslateCoordinates(display, window, top_level, 0, 0, &x, &y, &child) == 0) {
    return {};
  }
  const int frame_width = frame.width + 2 * frame.border_width;
  const int frame_height = frame.height + 2 * frame.border_width;
  // The translated point counts from inside the frame window's border, so the border is added: x 4
  // and border 1 make left 5, and a 728 wide frame around 720 leaves right 730 - 720 - 5 = 5.
  WindowFrame measured{y + frame.border_width, x + frame.border_width, 0, 0};
  measured.bottom = frame_height - inside.height - measured.top;
  measured.right = frame_width - inside.width - measured.left;
  if (measured.top < 0 || measured.left < 0 || measured.bottom < 0 || measured.right < 0)
    return {};
  return measured;
}
#endif

}  // namespace

WindowFrame FrameAround(SDL_Window* window) {
  WindowFrame frame;
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
      (frame.top | frame.left | frame.bottom | frame.right) != 0) {
    return frame;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    return MeasuredX11Frame(info.info.x11.display, info.info.x11.window);
#endif
  return {};
}

}  // namespace vel3::frontends
