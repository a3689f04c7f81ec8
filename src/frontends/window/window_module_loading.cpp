#include "frontends/window/window_module_loading.h"

#include <cstdlib>

#include "frontends/modules/module_loading.h"
#include "frontends/window/window_module.h"

namespace vel3::frontends {
namespace {

// The environment names no display SDL could show a window on: then the
// module (and SDL's libraries with it) is not loaded only to find that out.
bool NoDisplayIsSet() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
      return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<InteractiveFrontEnd> OpenLoadedWindowFrontEnd(const WindowOptions& options,
                                                              std::string& problem) {
  if (NoDisplayIsSet()) {
    problem = kNoDisplayIsSet;
    return nullptr;
  }
  // Loaded once and kept: the window's code stays in use until the run ends.
  static std::string load_error;
  static OpenWindowFrontEndFunction* const open =
      reinterpret_cast<OpenWindowFrontEndFunction*>(LoadModuleSymbol(
          kWindowModuleName, kOpenWindowFrontEndSymbol, "the window front end", load_error));
  if (!open) {
    problem = load_error;
    return nullptr;
  }
  return std::unique_ptr<InteractiveFrontEnd>(open(options, problem));
}

}  // namespace vel3::frontends
