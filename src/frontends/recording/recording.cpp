/*
 * Picks the maker of a recording by its file's name: GIFs are made here, other formats by
 * CreateLoadedVideoRecording().
 */
#include "frontends/recording/recording.h"

#include "frontends/recording/gif_recording.h"
#include "frontends/recording/video_module_loading.h"

namespace vel3::frontends {

std::unique_ptr<Recording> CreateRecording(const std::filesystem::path& path,
                                           const RecordingOptions& options, std::string& error) {
  const RecordingFormat format = RecordingFormatOf(path);
  // A copy with the size filled in, so that neither maker has to deal with an empty one.
  RecordingOptions sized = options;
  sized.size = RecordingFrameSize(options, format);
  if (format == RecordingFormat::kGif)
    return CreateGifRecording(path, sized, error);
  return CreateLoadedVideoRecording(path, format, sized, error);
}

}  // namespace vel3::frontends
