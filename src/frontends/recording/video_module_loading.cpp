#include "frontends/recording/video_module_loading.h"

#include "frontends/modules/module_loading.h"
#include "frontends/recording/video_module.h"

namespace vel3::frontends {
namespace {

// The module's factory, loaded once and kept for the rest of the run (the
// recordings' code is in it); null with `error` set when it cannot be.
CreateVideoRecordingFunction* LoadFactory(std::string& error) {
  static std::string load_error;
  static CreateVideoRecordingFunction* const factory = [] {
    void* symbol = LoadModuleSymbol(kVideoModuleName, kCreateVideoRecordingSymbol,
                                    "the video writer", load_error);
    if (!symbol)
      load_error += " (MP4 and WebM recordings need the package " VEL3_VIDEO_PACKAGE ")";
    return reinterpret_cast<CreateVideoRecordingFunction*>(symbol);
  }();
  if (!factory)
    error = load_error;
  return factory;
}

}  // namespace

std::unique_ptr<Recording> CreateLoadedVideoRecording(const std::filesystem::path& path,
                                                      RecordingFormat format,
                                                      const RecordingOptions& options,
                                                      std::string& error) {
  CreateVideoRecordingFunction* factory = LoadFactory(error);
  if (!factory)
    return nullptr;
  return std::unique_ptr<Recording>(
      factory(path, format, options, output::ProcessTemporaryListing(), error));
}

}  // namespace vel3::frontends
