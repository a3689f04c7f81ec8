#pragma once

#include <filesystem>
#include <string>

#include "machine/frame.h"

namespace vel3::output {

// Writes `frame` into `folder` as the first free "vel3-NNNN.png" (numbered from
// 0001, so screenshots sort in the order they were taken). Returns an empty
// string and sets `written`, or returns a message that names the file.
std::string WriteNumberedScreenshot(const machine::FrameImage& frame,
                                    const std::filesystem::path& folder,
                                    std::filesystem::path& written);

}  // namespace vel3::output
