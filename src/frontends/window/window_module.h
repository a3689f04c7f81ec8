#pragma once

// The window front end is a module of its own (vel3-window.so), loaded only
// when a window is to be opened, so that SDL and the tree of libraries
// beneath it are mapped into no other run (--version, headless, terminal).
// It opens its window through this one function.

#include <string>

#include "frontends/interactive/interactive_front_end.h"
#include "frontends/window/window_options.h"

namespace vel3::frontends {

// A new window front end, owned by the caller; null when no window can be
// opened, with `problem` saying why.
using OpenWindowFrontEndFunction = InteractiveFrontEnd*(const WindowOptions& options,
                                                        std::string& problem);

inline constexpr char kWindowModuleName[] = "vel3-window.so";
inline constexpr char kOpenWindowFrontEndSymbol[] = "vel3_open_window_front_end";

}  // namespace vel3::frontends
