#include "frontends/window/direct_rendering.h"

// SDL's window-system information brings Xlib with it, and Xlib's macros
// (None, Bool, Status, ...), which stay in this file.
#include <SDL_syswm.h>

#include <initializer_list>

namespace vel3::frontends {

bool MayRenderDirectly(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  int opcode = 0;
  int first_event = 0;
  int first_error = 0;
  for (const char* extension : {"DRI3", "DRI2"}) {
    if (XQueryExtension(info.info.x11.display, extension, &opcode, &first_event, &first_error))
      return true;
  }
  return false;
#else
  (void)window;
  return true;
#endif
}

}  // namespace vel3::frontends
