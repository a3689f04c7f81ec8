#pragma once

// The video writer is a module of its own (vel3-video.so), loaded only when a
// video is asked for, so that FFmpeg's libraries are mapped into no other
// run. It makes its recordings through this one function.

#include <filesystem>
#include <string>

#include "frontends/recording/recording.h"
#include "output/temporary_files.h"

namespace vel3::frontends {

// As CreateVideoRecording; the caller owns the result.
// `listing` is the program's list of temporary files, where the module's
// file is listed while it is written.
using CreateVideoRecordingFunction = Recording*(const std::filesystem::path& path,
                                                RecordingFormat format,
                                                const RecordingOptions& options,
                                                output::TemporaryListing listing,
                                                std::string& error);

inline constexpr char kVideoModuleName[] = "vel3-video.so";
inline constexpr char kCreateVideoRecordingSymbol[] = "vel3_create_video_recording";

}  // namespace vel3::frontends
