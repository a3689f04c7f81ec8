#pragma once

// From a text colour number (0-15) to the pixel a monitor shows: colour plane
// enable, the attribute controller's palette and colour select, the pel mask,
// then the DAC entry, its six-bit components widened to eight bits.

#include <array>
#include <cstdint>
#include <vector>

#include "machine/vga_dac.h"
#include "machine/vga_display_registers.h"

namespace vel3::machine {

// A pixel as FrameImage stores it: red, green, blue, alpha in memory order.
std::uint32_t rgba_pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// A six-bit DAC value v shows as (v << 2) | (v >> 4): 42 as AAh, 21 as 55h.
std::uint32_t dac_pixel(const DacColour& colour);

using TextColourPixels = std::array<std::uint32_t, 16>;

TextColourPixels text_colour_pixels(const DisplayRegisters& registers, const DacColours& dac);

// The text colours from one shown line on, until the next palette's line.
struct LinePalette {
  int first_line = 0;
  TextColourPixels pixels{};
};

// The palettes of one frame, the first from line 0, each line coloured with
// the registers and the DAC as they stood when the beam began that line.
void frame_palettes(const FrameRegisters& registers, const DacHistory& history,
                    std::int64_t frame_first_line, std::vector<LinePalette>& palettes);

}  // namespace vel3::machine
