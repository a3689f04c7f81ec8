#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "machine/frame.h"

namespace vel3::frontends {

// Writes an RGBA picture (4 bytes a pixel, row by row) as a PNG file. Returns
// an empty string on success, otherwise a message that names the file.
std::string WritePng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> rgba);

inline std::string WritePng(const std::filesystem::path& path, const machine::FrameImage& frame) {
  return WritePng(path, machine::kFrameWidth, machine::kFrameHeight, frame.rgba);
}

}  // namespace vel3::frontends
