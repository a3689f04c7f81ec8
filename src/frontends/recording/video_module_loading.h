#pragma once

// Video recordings through the video writer's module, loaded on first use
// from beside the running executable (the build tree) or from the folder the
// install rules put it in.

#include <filesystem>
#include <memory>
#include <string>

#include "frontends/recording/recording.h"

namespace vel3::frontends {

// As CreateVideoRecording. When the module cannot be loaded, `error` names
// it and says why.
std::unique_ptr<Recording> CreateLoadedVideoRecording(const std::filesystem::path& path,
                                                      RecordingFormat format,
                                                      const RecordingOptions& options,
                                                      std::string& error);

}  // namespace vel3::frontends
