#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vel3::resources {

// A built-in picture: three little-endian 16-bit words (columns, rows, byte
// length of the cells), then 80 x 100 cells, each a character byte and an
// attribute byte, row by row, top row first. Only the first 25 rows are ever
// shown; the header is never read at run time.
inline constexpr std::size_t kScreenImageHeaderBytes = 6;
inline constexpr std::size_t kScreenImageColumns = 80;
inline constexpr std::size_t kScreenImageRows = 100;
inline constexpr std::size_t kScreenImageCellBytes = kScreenImageColumns * kScreenImageRows * 2;

// One screen of 25 rows of 80 cells, as video memory holds it.
inline constexpr std::size_t kTextPageBytes = 4000;

using ScreenImage = std::array<std::uint8_t, kScreenImageHeaderBytes + kScreenImageCellBytes>;

// Rows 1-25 of the picture: the bytes that are copied unchanged into video
// memory to put the picture on screen.
inline std::span<const std::uint8_t, kTextPageBytes> FirstTextPage(const ScreenImage& image) {
  return std::span<const std::uint8_t, kTextPageBytes>(image.data() + kScreenImageHeaderBytes,
                                                       kTextPageBytes);
}

}  // namespace vel3::resources
