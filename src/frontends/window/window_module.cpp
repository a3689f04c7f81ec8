/*
 * Hands the window front end out of its module under an unmangled C name, and stops
 * WindowUnavailable there, returning null and a message.
 */
#include "frontends/window/window_module.h"

#include "frontends/window/window_front_end.h"

extern "C" __attribute__((visibility("default"))) vel3::frontends::InteractiveFrontEnd*
vel3_open_window_front_end(const vel3::frontends::WindowOptions& options, std::string& problem) {
  try {
    return new vel3::frontends::WindowFrontEnd(options);
  } catch (const vel3::frontends::WindowUnavailable& unavailable) {
    problem = unavailable.what();
    return nullptr;
  }
}
