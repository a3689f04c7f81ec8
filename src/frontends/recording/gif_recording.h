#pragma once

// An animated GIF of everything an adapter showed. Its frames are timed by
// GifPacing; each stores only the rectangle that changed, with a colour table
// of its own from the colours it holds.

#include <filesystem>
#include <memory>
#include <string>

#include "frontends/recording/recording.h"

namespace vel3::frontends {

// Creates the file. On failure `error` names it and the result is empty.
std::unique_ptr<Recording> CreateGifRecording(const std::filesystem::path& path,
                                              const RecordingOptions& options, std::string& error);

}  // namespace vel3::frontends
