#pragma once

// A video of everything an adapter showed: H.264 in MP4 or VP9 in WebM,
// through FFmpeg's libraries, at a quality where text looks as it was. At 60
// frames a second (the default) each video frame shows the picture the
// machine showed at that frame's moment, so that a 60 Hz screen plays every
// frame; at 70 there is one video frame for each of the adapter's (70.087 a
// second), each picture lasting exactly as long as the machine showed it.

#include <filesystem>
#include <memory>
#include <string>

#include "frontends/recording/recording.h"

namespace vel3::frontends {

// Creates the file (`format` is kMp4 or kWebm). On failure `error` names it
// and the result is empty.
std::unique_ptr<Recording> CreateVideoRecording(const std::filesystem::path& path,
                                                RecordingFormat format,
                                                const RecordingOptions& options,
                                                std::string& error);

}  // namespace vel3::frontends
