/*
 * Exports the video writer's factory under an unmangled name, so the loader can find it by symbol.
 */
#include "frontends/recording/video_module.h"

#include "frontends/recording/video_recording.h"

extern "C" __attribute__((visibility("default"))) vel3::frontends::Recording*
vel3_create_video_recording(const std::filesystem::path& path,
                            vel3::frontends::RecordingFormat format,
                            const vel3::frontends::RecordingOptions& options,
                            vel3::output::TemporaryListing listing, std::string& error) {
  // Must come first: creating the recording already opens its output file.
  vel3::output::UseTemporaryListing(listing);
  // Null on failure, with `error` set.
  return vel3::frontends::CreateVideoRecording(path, format, options, error).release();
}
