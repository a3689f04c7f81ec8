#pragma once

// Sizes and rectangles printed as 720x540 and 720x540 at 0,0 in test messages.

#include <ostream>

#include "picture/picture_fit.h"
#include "picture/sharp_scaling.h"

namespace vel3::picture {

inline void PrintTo(const PixelSize& size, std::ostream* out) {
  *out << size.width << "x" << size.height;
}

inline void PrintTo(const PixelRect& rect, std::ostream* out) {
  *out << rect.width << "x" << rect.height << " at " << rect.x << "," << rect.y;
}

inline void PrintTo(const LineSpan& lines, std::ostream* out) {
  *out << "lines " << lines.first << "-" << lines.last;
}

}  // namespace vel3::picture
