#include "frontends/recording/recording.h"

#include <algorithm>
#include <cctype>

namespace vel3::frontends {

RecordingFormat RecordingFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".mp4")
    return RecordingFormat::kMp4;
  if (extension == ".webm")
    return RecordingFormat::kWebm;
  return RecordingFormat::kGif;
}

picture::PixelSize RecordingFrameSize(const RecordingOptions& options, RecordingFormat format) {
  if (options.size.width > 0 && options.size.height > 0)
    return options.size;
  // A video at twice the width keeps every dot whole through the colour
  // subsampling of its pictures; a GIF is kept small.
  const int across = format == RecordingFormat::kGif ? 1 : 2;
  const int height = options.pixel_shape == PixelShape::kMonitor ? 540 : machine::kFrameHeight;
  return {machine::kFrameWidth * across, height * across};
}

}  // namespace vel3::frontends
