#include "frontends/window/window_module_loading.h"

#include "frontends/modules/module_loading.h"
#include "frontends/window/window_module.h"

namespace vel3::frontends {

std::unique_ptr<InteractiveFrontEnd> OpenLoadedWindowFrontEnd(const WindowOptions& options,
                                                              std::string& problem) {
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
