#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "resources/screen_image.h"

namespace vel3::resources::testing {

inline constexpr std::uint8_t kBlank = 0x20;
inline constexpr std::uint8_t kBlankAttribute = 0x0F;

struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// The cell at 1-based (column, row) of a picture's 80 x 100 cells.
inline Cell CellAt(const ScreenImage& image, int column, int row) {
  const std::size_t offset =
      kScreenImageHeaderBytes + (row - 1) * kScreenImageColumns * 2 + (column - 1) * 2;
  return Cell{image[offset], image[offset + 1]};
}

// The characters of columns first..last of a row, as text.
inline std::string TextAt(const ScreenImage& image, int first, int last, int row) {
  std::string text;
  for (int column = first; column <= last; ++column)
    text += static_cast<char>(CellAt(image, column, row).character);
  return text;
}

struct NamedPicture {
  std::string_view name;
  const ScreenImage* image;
};

inline void PrintTo(const NamedPicture& picture, std::ostream* out) {
  *out << picture.name;
}

}  // namespace vel3::resources::testing
