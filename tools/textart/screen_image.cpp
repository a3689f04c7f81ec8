/*
 * Packs converted text-art rows into the fixed-size block of a built-in picture: three
 * little-endian header words, then exactly 100 rows, with blank rows after those the caller gave.
 */
#include <algorithm>

#include "tools/textart/text_art.h"

namespace vel3::tools {
namespace {

void PutWord(ScreenImageBytes& image, std::size_t offset, std::uint16_t value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

ScreenImageBytes BuildScreenImage(std::span<const TextArtRow> rows, const std::string& name) {
  if (rows.size() > kScreenImageRows) {
    throw TextArtError(name, kScreenImageRows + 1, 1,
                       "a picture has at most " + std::to_string(kScreenImageRows) +
                           " rows; this one has " + std::to_string(rows.size()));
  }
  ScreenImageBytes image{};
  PutWord(image, 0, kRowCells);
  PutWord(image, 2, kScreenImageRows);
  PutWord(image, 4, kScreenImageRows * kRowBytes);
  auto cells = image.begin() + kScreenImageHeaderBytes;
  for (int row = 0; row < kScreenImageRows; ++row) {
    // The size is at most 100 here, so the cast to int loses nothing.
    const TextArtRow& source = row < static_cast<int>(rows.size()) ? rows[row] : kBlankRow;
    cells = std::copy(source.begin(), source.end(), cells);
  }
  return image;
}

}  // namespace vel3::tools
