#include "frontends/window/window_title.h"

// SDL's window-system information brings Xlib with it, and Xlib's macros
// (None, Bool, Status, ...), which stay in this file.
#include <SDL_syswm.h>

#include "output/utf8_text.h"

namespace vel3::frontends {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
void SetTextProperty(Display* display, Window window, const char* name, const char* type,
                     const std::string& text) {
  XChangeProperty(display, window, XInternAtom(display, name, False),
                  XInternAtom(display, type, False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}
#endif

}  // namespace

std::string Latin1Of(std::string_view utf8) {
  std::string latin1;
  output::Utf8Decoder decoder;
  for (const char byte : utf8) {
    const std::optional<char32_t> character = decoder.feed(static_cast<std::uint8_t>(byte));
    if (!character)
      continue;
    if (*character <= 0xFF) {
      latin1 += static_cast<char>(*character);
    } else if (*character >= U'\u2010' && *character <= U'\u2015') {
      latin1 += '-';
    } else {
      latin1 += '?';
    }
  }
  return latin1;
}

void NameWindow(SDL_Window* window, const std::string& title) {
  // SDL 2.26 sets WM_NAME alone on X, from the title's bytes taken in the C
  // locale's encoding, and no _NET_WM_NAME: "vel3 — issue" shows as
  // "vel3 â\302\200\302\224 issue".
  SDL_SetWindowTitle(window, title.c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return;
  Display* display = info.info.x11.display;
  const Window x_window = info.info.x11.window;
  const std::string latin1 = Latin1Of(title);
  SetTextProperty(display, x_window, "_NET_WM_NAME", "UTF8_STRING", title);
  SetTextProperty(display, x_window, "_NET_WM_ICON_NAME", "UTF8_STRING", title);
  SetTextProperty(display, x_window, "WM_NAME", "STRING", latin1);
  SetTextProperty(display, x_window, "WM_ICON_NAME", "STRING", latin1);
  XFlush(display);
#endif
}

}  // namespace vel3::frontends
