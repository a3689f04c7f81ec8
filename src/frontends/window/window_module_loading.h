#pragma once

// The window front end through its module, loaded on first use (see
// frontends/modules).

#include <memory>
#include <string>

#include "frontends/interactive/interactive_front_end.h"
#include "frontends/window/window_options.h"

namespace vel3::frontends {

// The window, opened; null when the module cannot be loaded or no window can
// be opened, with `problem` saying which and why.
std::unique_ptr<InteractiveFrontEnd> OpenLoadedWindowFrontEnd(const WindowOptions& options,
                                                              std::string& problem);

}  // namespace vel3::frontends
