#pragma once

// Modules of vel3 (its video writer, its window) are loaded on first use from
// beside the running executable (the build tree) or from the folder the
// install rules put them in.

#include <string>

namespace vel3::frontends {

// The address of `symbol` in module `module_name` (such as "vel3-video.so"),
// loaded for the rest of the run; null when it cannot be loaded, with `error`
// saying "cannot load " `what`, its path and why ("not installed" when it is
// not there).
void* LoadModuleSymbol(const char* module_name, const char* symbol, const char* what,
                       std::string& error);

}  // namespace vel3::frontends
