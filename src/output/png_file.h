#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "machine/frame.h"
#include "output/palette_png.h"

namespace vel3::output {

// Encodes an RGBA picture (4 bytes a pixel, row by row) as a PNG. A picture of
// at most 256 colours, as an adapter's frame nearly always is (16 mostly), is
// written as a palette image of as few bits a pixel as its colours need; one
// with more is written as RGB, or RGBA when a pixel is not opaque.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                    std::string& error);

// Encodes a picture of one byte a pixel, each an index into `colours` (red,
// green, blue, alpha in memory order; alpha is not written) as a palette
// image of the colours it uses.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           std::span<const std::uint8_t> indices,
                                           std::span<const std::uint32_t> colours,
                                           std::string& error);

// Writes the picture as a PNG file, whole or not at all (see OutputFile).
// Returns an empty string on success, otherwise a message that names the file.
std::string WritePng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> rgba);

std::string WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                            std::span<const std::uint8_t> indices,
                            std::span<const std::uint32_t> colours);

// The frames (one byte a pixel each, as EncodeIndexedPng takes them) as an
// animated PNG of one palette, the colours any frame uses, each shown for
// `delay`, played for ever; a viewer that knows no APNG shows the first.
std::vector<std::uint8_t> EncodeAnimatedIndexedPng(
    int width, int height, std::span<const std::vector<std::uint8_t>> frames,
    std::span<const std::uint32_t> colours, FrameDelay delay, std::string& error);

std::string WriteAnimatedIndexedPng(const std::filesystem::path& path, int width, int height,
                                    std::span<const std::vector<std::uint8_t>> frames,
                                    std::span<const std::uint32_t> colours, FrameDelay delay);

inline std::string WritePng(const std::filesystem::path& path, const machine::FrameImage& frame) {
  return WritePng(path, machine::kFrameWidth, machine::kFrameHeight, frame.rgba);
}

}  // namespace vel3::output
