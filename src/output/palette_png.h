#pragma once

// A palette PNG file made without libpng: the rows filtered the way the
// picture deflates smaller, and the whole image deflated by libdeflate in one
// call, which makes smaller files than zlib at the same level in about half
// the time.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vel3::output {

struct PaletteColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The file of a `width` x `height` picture of `bits` bits a pixel (1, 2, 4
// or 8), its rows packed as PNG packs them one after the other in `rows`,
// with the colours `palette` (at most 2^bits of them) and the sRGB chunk;
// empty with `error` set when it cannot be made.
std::vector<std::uint8_t> PalettePngFile(int width, int height, int bits,
                                         std::span<const std::uint8_t> rows,
                                         std::span<const PaletteColour> palette,
                                         std::string& error);

// How long each frame of an animation shows: numerator / denominator seconds.
struct FrameDelay {
  std::uint16_t numerator = 0;
  std::uint16_t denominator = 0;
};

// An animated PNG (APNG) of `frames`, each packed as PalettePngFile's `rows`,
// of one palette, each shown for `delay`, played for ever. A viewer that
// knows no APNG shows the first frame as a still picture.
std::vector<std::uint8_t> AnimatedPalettePngFile(int width, int height, int bits,
                                                 std::span<const std::vector<std::uint8_t>> frames,
                                                 std::span<const PaletteColour> palette,
                                                 FrameDelay delay, std::string& error);

}  // namespace vel3::output
