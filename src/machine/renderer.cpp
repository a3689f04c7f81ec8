#include "machine/renderer.h"

#include <array>
#include <cstring>

#include "machine/vga_blink.h"
#include "machine/vga_scan_layout.h"

namespace vel3::machine {

namespace {

using LinePixels = std::array<std::uint32_t, kFrameWidth>;

constexpr int kMapBytes = 8192;
constexpr int kGlyphBytes = 32;
// Cursor bar: the first eight dots of a cell, as bits 8-1 of a dot pattern.
constexpr unsigned kCursorDots = 0x1FE;

// Where character map n starts in plane 2: its low two bits count 16 KB
// steps and its high bit adds 8 KB.
int character_map_base(int map) {
  return (map & 3) * 2 * kMapBytes + (map >> 2) * kMapBytes;
}

// Everything about a frame that stays the same from line to line.
struct FrameSetup {
  const Plane* characters = nullptr;
  const Plane* attributes = nullptr;
  const Plane* fonts = nullptr;
  int plain_map_base = 0;
  int bright_map_base = 0;
  bool line_graphics = false;
  bool blink_enabled = false;
  bool blinking_shown = false;
  bool cursor_shown = false;
  int cursor_start_line = 0;
  int cursor_end_line = 0;
  std::uint16_t cursor_address = 0;
};

FrameSetup set_up_frame(const RenderInput& input) {
  const DisplayRegisters& registers = input.registers;
  const CrtcRegisters& crtc = registers.crtc;
  FrameSetup setup;
  setup.characters = &input.planes[0];
  setup.attributes = &input.planes[1];
  setup.fonts = &input.planes[2];
  setup.plain_map_base = character_map_base(registers.sequencer.plain_character_map());
  setup.bright_map_base = character_map_base(registers.sequencer.bright_character_map());
  setup.line_graphics = registers.attribute.line_graphics();
  setup.blink_enabled = registers.attribute.blink_enabled();
  setup.blinking_shown = blinking_characters_shown_in_frame(input.frame_number);
  setup.cursor_shown = !crtc.cursor_disabled() && cursor_shown_in_frame(input.frame_number);
  setup.cursor_start_line = crtc.cursor_start_line();
  setup.cursor_end_line = crtc.cursor_end_line();
  setup.cursor_address = crtc.cursor_location();
  return setup;
}

// One scan line of 80 cells. A cell's dots are a 9-bit pattern, bit 8 the
// leftmost; an 8-dot cell uses bits 8-1.
template <int kCellWidth>
void draw_line(const FrameSetup& setup, ScanLineSource source, const TextColourPixels& colours,
               LinePixels& pixels) {
  const bool cursor_on_line = setup.cursor_shown && source.row_scan >= setup.cursor_start_line &&
                              source.row_scan <= setup.cursor_end_line;
  const bool ninth_dot_repeats = kCellWidth == 9 && setup.line_graphics;
  std::uint32_t* out = pixels.data();
  for (int column = 0; column < kTextColumns; ++column, out += kCellWidth) {
    const auto address = static_cast<std::uint16_t>(source.row_address + column);
    const unsigned character = (*setup.characters)[address];
    const unsigned attribute = (*setup.attributes)[address];
    const int map_base = (attribute & 0x08) != 0 ? setup.bright_map_base : setup.plain_map_base;
    const unsigned glyph_line =
        (*setup.fonts)[map_base + static_cast<int>(character) * kGlyphBytes + source.row_scan];
    unsigned dots = glyph_line << 1;
    if (ninth_dot_repeats && (character & 0xE0) == 0xC0) {
      dots |= glyph_line & 1;
    }
    unsigned background = attribute >> 4;
    if (setup.blink_enabled) {
      background &= 0x07;
      if ((attribute & 0x80) != 0 && !setup.blinking_shown) {
        dots = 0;
      }
    }
    if (cursor_on_line && address == setup.cursor_address) {
      dots |= kCursorDots;
    }
    const std::uint32_t background_pixel = colours[background];
    const std::uint32_t difference = colours[attribute & 0x0F] ^ background_pixel;
    for (int dot = 0; dot < kCellWidth; ++dot) {
      const std::uint32_t lit = 0u - ((dots >> (8 - dot)) & 1u);
      out[dot] = background_pixel ^ (difference & lit);
    }
  }
}

void fill(FrameImage& image, std::uint32_t pixel) {
  for (std::size_t offset = 0; offset < image.rgba.size(); offset += sizeof pixel) {
    std::memcpy(&image.rgba[offset], &pixel, sizeof pixel);
  }
}

}  // namespace

void render_frame(const RenderInput& input, FrameImage& image) {
  const std::uint32_t black = rgba_pixel(0, 0, 0);
  if (input.registers.sequencer.screen_off()) {
    fill(image, black);
    return;
  }
  const FrameSetup setup = set_up_frame(input);
  const ScanLayout layout = lay_out_scan_lines(input.registers);
  const bool eight_dots = input.registers.sequencer.eight_dot_characters();
  LinePixels pixels;
  // An 8-dot display is 640 dots wide; the rest of the line stays black.
  pixels.fill(black);
  std::size_t palette = 0;
  for (int line = 0; line < kShownLines; ++line) {
    while (palette + 1 < input.palettes.size() && input.palettes[palette + 1].first_line <= line) {
      ++palette;
    }
    const TextColourPixels& colours = input.palettes[palette].pixels;
    if (eight_dots) {
      draw_line<8>(setup, layout[line], colours, pixels);
    } else {
      draw_line<9>(setup, layout[line], colours, pixels);
    }
    std::memcpy(&image.rgba[static_cast<std::size_t>(line) * kFrameWidth * 4], pixels.data(),
                sizeof pixels);
  }
}

}  // namespace vel3::machine
