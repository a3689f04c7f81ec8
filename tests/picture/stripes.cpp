/*
 * Paints one-pixel stripes and, after scaling, walks a single run of pixels across them, turning
 * colour changes into stripe widths and counting blends separately.
 */
#include "picture/stripes.h"

namespace vel3::picture::testing {

std::vector<std::uint8_t> StripedPicture(PixelSize size, Stripes stripes) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.width) * size.height * 4);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const int stripe = stripes == Stripes::kLines ? y : x;
      const std::uint8_t level = stripe % 2 == 0 ? 0xFF : 0x00;
      std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * size.width + x) * 4;
      pixel[0] = pixel[1] = pixel[2] = level;
      pixel[3] = 0xFF;
    }
  }
  return rgba;
}

StripeWidths MeasureStripes(const std::uint8_t* rgba, int pitch, PixelRect area, Stripes stripes) {
  const bool lines = stripes == Stripes::kLines;
  const int length = lines ? area.height : area.width;
  StripeWidths measured;
  bool previous_white = false;
  for (int i = 0; i < length; ++i) {
    const int x = lines ? area.x + area.width / 2 : area.x + i;
    const int y = lines ? area.y + i : area.y + area.height / 2;
    // Red alone is read, since the stripes are painted with equal red, green and blue.
    const std::uint8_t level = rgba[static_cast<std::size_t>(y) * pitch + x * 4];
    const bool white = level >= 0x80;
    // The first pixel always opens a stripe, so back() never meets an empty vector. Levels FF, 90,
    // 00, 00, FF give widths 2, 2, 1 and one mixed pixel.
    if (i == 0 || white != previous_white) {
      measured.widths.push_back(1);
    } else {
      ++measured.widths.back();
    }
    previous_white = white;
    if (level != 0x00 && level != 0xFF)
      ++measured.mixed_pixels;
  }
  return measured;
}

}  // namespace vel3::picture::testing
