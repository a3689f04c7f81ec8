#include "frontends/recording/video_module_loading.h"

#include <dlfcn.h>

#include <system_error>

#include "frontends/recording/video_module.h"

namespace vel3::frontends {
namespace {

namespace fs = std::filesystem;

// Where the module is, seen from the running executable's folder: beside it
// in the build tree, else where the install rules put it.
fs::path VideoModulePath() {
  std::error_code error;
  const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  const fs::path beside = folder / kVideoModuleName;
  if (fs::exists(beside, error))
    return beside;
  return (folder / VEL3_VIDEO_MODULE_FROM_BINDIR / kVideoModuleName).lexically_normal();
}

// Why the module at `path` did not load, right after dlopen or dlsym failed.
std::string LoadFailure(const fs::path& path) {
  const char* reason = ::dlerror();
  std::error_code error;
  if (!fs::exists(path, error))
    return "not installed";
  return reason ? reason : "unknown error";
}

// The module's factory, loaded once and kept for the rest of the run (the
// recordings' code is in it); null with `error` set when it cannot be.
CreateVideoRecordingFunction* LoadFactory(std::string& error) {
  static std::string load_error;
  static CreateVideoRecordingFunction* const factory = [] {
    const fs::path path = VideoModulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* symbol = module ? ::dlsym(module, kCreateVideoRecordingSymbol) : nullptr;
    if (!symbol)
      load_error = "cannot load the video writer " + path.string() + ": " + LoadFailure(path) +
                   " (MP4 and WebM recordings need the package " VEL3_VIDEO_PACKAGE ")";
    return reinterpret_cast<CreateVideoRecordingFunction*>(symbol);
  }();
  if (!factory)
    error = load_error;
  return factory;
}

}  // namespace

std::unique_ptr<Recording> CreateLoadedVideoRecording(const fs::path& path, RecordingFormat format,
                                                      const RecordingOptions& options,
                                                      std::string& error) {
  CreateVideoRecordingFunction* factory = LoadFactory(error);
  if (!factory)
    return nullptr;
  return std::unique_ptr<Recording>(factory(path, format, options, error));
}

}  // namespace vel3::frontends
