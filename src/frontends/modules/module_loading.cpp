#include "frontends/modules/module_loading.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace vel3::frontends {
namespace {

namespace fs = std::filesystem;

// Where a module is, seen from the running executable's folder: beside it in
// the build tree, else where the install rules put it.
fs::path ModulePath(const char* module_name) {
  std::error_code error;
  const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  const fs::path beside = folder / module_name;
  if (fs::exists(beside, error))
    return beside;
  return (folder / VEL3_MODULES_FROM_BINDIR / module_name).lexically_normal();
}

}  // namespace

void* LoadModuleSymbol(const char* module_name, const char* symbol, const char* what,
                       std::string& error) {
  const fs::path path = ModulePath(module_name);
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* address = module ? ::dlsym(module, symbol) : nullptr;
  if (!address) {
    const char* reason = ::dlerror();
    std::error_code missing;
    error = std::string("cannot load ") + what + " " + path.string() + ": " +
            (!fs::exists(path, missing) ? "not installed"
             : reason                   ? reason
                                        : "unknown error");
  }
  return address;
}

}  // namespace vel3::frontends
