/*
 * Turns text colours into pixels by way of the attribute registers and the DAC, for one register
 * state or for a whole frame. For a frame it starts from the state at the first line and replays
 * register changes and DAC writes in line order. A new palette is added at each line where either
 * occurs, so lines between them share one.
 */
#include "machine/vga_colours.h"

#include <algorithm>
#include <bit>

#include "machine/vga_timing.h"

namespace vel3::machine {

namespace {

// Repeating the top two bits at the bottom makes the range reach both ends: 3Fh gives FFh and 0
// stays 0.
std::uint8_t widen(std::uint8_t six_bits) {
  return static_cast<std::uint8_t>(six_bits << 2 | six_bits >> 4);
}

std::uint8_t dac_index(const DisplayRegisters& registers, int colour) {
  const AttributeRegisters& attribute = registers.attribute;
  const std::uint8_t entry = attribute.palette[colour & attribute.color_plane_enable & 0x0F];
  // Colour select bits 2-3 become index bits 6-7. With select 05h and palette entry 3Ah the index
  // is 7Ah, or 5Ah when select bits 0-1 replace the entry's bits 4-5.
  int index = (attribute.color_select & 0x0C) << 4;
  if (attribute.color_select_bits_5_4()) {
    index |= (attribute.color_select & 0x03) << 4 | (entry & 0x0F);
  } else {
    index |= entry & 0x3F;
  }
  return static_cast<std::uint8_t>(index & registers.pel_mask);
}

}  // namespace

std::uint32_t rgba_pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return std::bit_cast<std::uint32_t>(std::array<std::uint8_t, 4>{red, green, blue, 0xFF});
}

std::uint32_t dac_pixel(const DacColour& colour) {
  return rgba_pixel(widen(colour[0]), widen(colour[1]), widen(colour[2]));
}

TextColourPixels text_colour_pixels(const DisplayRegisters& registers, const DacColours& dac) {
  TextColourPixels pixels{};
  for (int colour = 0; colour < 16; ++colour) {
    pixels[colour] = dac_pixel(dac[dac_index(registers, colour)]);
  }
  return pixels;
}

// Needs the history already advanced to this frame by begin_frame: a write left from an earlier
// line would yield a negative line number.
void frame_palettes(const FrameRegisters& registers, const DacHistory& history,
                    std::int64_t frame_first_line, std::vector<LinePalette>& palettes) {
  DacColours dac = history.at_frame_start();
  const DisplayRegisters* current = &registers.at_start;
  palettes.clear();
  palettes.push_back({0, text_colour_pixels(*current, dac)});
  const std::vector<DacWrite>& writes = history.writes();
  std::size_t next_write = 0;
  std::size_t next_change = 0;
  for (;;) {
    std::int64_t line = kShownLines;
    if (next_write < writes.size()) {
      line = std::min(line, writes[next_write].first_line - frame_first_line);
    }
    if (next_change < registers.changes.size()) {
      line = std::min<std::int64_t>(line, registers.changes[next_change].line);
    }
    if (line >= kShownLines) {
      break;
    }
    // Everything due on this line is applied before its palette is built, so a DAC write and a
    // register change together add one palette.
    for (; next_write < writes.size() && writes[next_write].first_line - frame_first_line == line;
         ++next_write) {
      dac[writes[next_write].index] = writes[next_write].colour;
    }
    for (; next_change < registers.changes.size() && registers.changes[next_change].line == line;
         ++next_change) {
      current = &registers.changes[next_change].registers;
    }
    palettes.push_back({static_cast<int>(line), text_colour_pixels(*current, dac)});
  }
}

}  // namespace vel3::machine
