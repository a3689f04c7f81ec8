#include "picture/picture_fit.h"

#include <algorithm>
#include <cstdint>

namespace vel3::picture {

PixelRect LargestFit(PixelSize output, PixelSize shape) {
  // Whichever side of the output is the tighter one is filled; the other is
  // that side times the shape's proportion, rounded, in whole numbers so that
  // 1920x1080 gives exactly 1440x1080 for a 4:3 shape.
  const std::int64_t width_by_height = static_cast<std::int64_t>(output.width) * shape.height;
  const std::int64_t height_by_width = static_cast<std::int64_t>(output.height) * shape.width;
  PixelSize fit = output;
  if (width_by_height > height_by_width) {
    fit.width = static_cast<int>((2 * height_by_width + shape.height) / (2 * shape.height));
  } else {
    fit.height = static_cast<int>((2 * width_by_height + shape.width) / (2 * shape.width));
  }
  fit.width = std::max(1, fit.width);
  fit.height = std::max(1, fit.height);
  return {(output.width - fit.width) / 2, (output.height - fit.height) / 2, fit.width, fit.height};
}

}  // namespace vel3::picture
