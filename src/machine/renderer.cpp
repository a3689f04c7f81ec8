#include "machine/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "machine/text_cells.h"
#include "machine/vga_blink.h"
#include "machine/vga_scan_layout.h"

namespace vel3::machine {

namespace {

// Cursor bar: the first eight dots of a cell, as bits 8-1 of a dot pattern.
constexpr unsigned kCursorDots = 0x1FE;

// A cell's dots are a 9-bit pattern, bit 8 the leftmost; an 8-dot cell uses
// bits 8-1. Each pattern's dots as pixel masks (all ones where the
// foreground shows) let a cell be drawn as bg ^ ((fg ^ bg) & mask), with no
// branch or shift per dot.
using DotMasks = std::array<std::array<std::uint32_t, 9>, 512>;

constexpr DotMasks make_dot_masks() {
  DotMasks masks{};
  for (unsigned dots = 0; dots < 512; ++dots) {
    for (int dot = 0; dot < 9; ++dot) {
      masks[dots][dot] = ((dots >> (8 - dot)) & 1u) != 0 ? 0xFFFF'FFFFu : 0u;
    }
  }
  return masks;
}

constexpr DotMasks kDotMasks = make_dot_masks();

// Everything about a frame that stays the same from line to line while the
// registers do.
struct FrameSetup {
  const Plane* characters = nullptr;
  const Plane* attributes = nullptr;
  const Plane* fonts = nullptr;
  CellDecoder decoder;
  bool nine_dots = false;
  bool line_graphics = false;
  bool cursor_shown = false;
  int cursor_start_line = 0;
  int cursor_end_line = 0;
  std::uint16_t cursor_address = 0;
};

FrameSetup set_up_frame(const RenderInput& input, const DisplayRegisters& registers) {
  const CrtcRegisters& crtc = registers.crtc;
  FrameSetup setup;
  setup.characters = &input.planes[0];
  setup.attributes = &input.planes[1];
  setup.fonts = &input.planes[2];
  setup.decoder = CellDecoder(registers, input.frame_number);
  setup.nine_dots = !registers.sequencer.eight_dot_characters();
  setup.line_graphics = registers.attribute.line_graphics();
  setup.cursor_shown = !crtc.cursor_disabled() && cursor_shown_in_frame(input.frame_number);
  setup.cursor_start_line = crtc.cursor_start_line();
  setup.cursor_end_line = crtc.cursor_end_line();
  setup.cursor_address = crtc.cursor_location();
  return setup;
}

// The cells of one character row, decoded once for all its scan lines.
struct DecodedRow {
  std::array<std::uint16_t, kTextColumns> glyph_offset{};
  std::array<std::uint32_t, kTextColumns> background{};
  std::array<std::uint32_t, kTextColumns> difference{};
  // Line graphics: the glyph's eighth dot repeats in the ninth.
  std::array<bool, kTextColumns> ninth_dot_repeats{};
  // The off phase of a blinking cell: only its background shows.
  std::array<bool, kTextColumns> hidden{};
};

void decode_row(const FrameSetup& setup, std::uint16_t row_address, const TextColourPixels& colours,
                DecodedRow& row) {
  for (int column = 0; column < kTextColumns; ++column) {
    const auto address = static_cast<std::uint16_t>(row_address + column);
    const std::uint8_t character = (*setup.characters)[address];
    const DecodedCell cell = setup.decoder.decode(character, (*setup.attributes)[address]);
    row.glyph_offset[column] =
        static_cast<std::uint16_t>(character_map_base(cell.map) + character * kGlyphBytes);
    row.ninth_dot_repeats[column] =
        setup.nine_dots && setup.line_graphics && (character & 0xE0) == 0xC0;
    row.hidden[column] = cell.hidden;
    row.background[column] = colours[cell.background];
    row.difference[column] = colours[cell.foreground] ^ colours[cell.background];
  }
}

// One scan line of 80 cells, straight into the picture's row of pixels.
template <int kCellWidth, typename Pixel>
void draw_line(const FrameSetup& setup, const DecodedRow& row, ScanLineSource source,
               std::uint8_t* out) {
  const bool cursor_on_line = setup.cursor_shown && source.row_scan >= setup.cursor_start_line &&
                              source.row_scan <= setup.cursor_end_line;
  const int cursor_column = static_cast<std::uint16_t>(setup.cursor_address - source.row_address);
  const Plane& fonts = *setup.fonts;
  for (int column = 0; column < kTextColumns; ++column, out += sizeof(Pixel) * kCellWidth) {
    const unsigned glyph_line = fonts[row.glyph_offset[column] + source.row_scan];
    unsigned dots = glyph_line << 1 | (row.ninth_dot_repeats[column] ? glyph_line & 1 : 0);
    if (row.hidden[column]) {
      dots = 0;
    }
    if (cursor_on_line && column == cursor_column) {
      dots |= kCursorDots;
    }
    const std::array<std::uint32_t, 9>& masks = kDotMasks[dots];
    const std::uint32_t background = row.background[column];
    const std::uint32_t difference = row.difference[column];
    std::array<Pixel, kCellWidth> cell;
    [&]<std::size_t... kDot>(std::index_sequence<kDot...>) {
      ((cell[kDot] = static_cast<Pixel>(background ^ (difference & masks[kDot]))), ...);
    }
    (std::make_index_sequence<kCellWidth>{});
    std::memcpy(out, cell.data(), sizeof cell);
  }
}

template <typename Pixel>
void fill(std::uint8_t* out, int pixels, Pixel pixel) {
  for (int x = 0; x < pixels; ++x, out += sizeof pixel) {
    std::memcpy(out, &pixel, sizeof pixel);
  }
}

// Pixels as a monitor shows them, in the colours of each line's palette.
struct RgbaPixels {
  using Pixel = std::uint32_t;
  static Pixel black() { return rgba_pixel(0, 0, 0); }
  static const TextColourPixels& colours(const LinePalette& palette) { return palette.pixels; }
};

// Pixels as the text colour (0-15) they show, or kBlackIndex.
struct ColourIndices {
  using Pixel = std::uint8_t;
  static Pixel black() { return kBlackIndex; }
  static const TextColourPixels& colours(const LinePalette&) {
    static constexpr TextColourPixels kIndices = {0, 1, 2,  3,  4,  5,  6,  7,
                                                  8, 9, 10, 11, 12, 13, 14, 15};
    return kIndices;
  }
};

// Draws input.lines into `pixels`, kFrameWidth pixels of Output::Pixel a line.
template <typename Output>
void render_lines(const RenderInput& input, std::uint8_t* pixels) {
  using Pixel = typename Output::Pixel;
  constexpr int kEightDotWidth = kTextColumns * 8;
  const Pixel black = Output::black();
  const std::span<const RegisterChange> changes = input.registers.changes;
  const DisplayRegisters* registers = &input.registers.at_start;
  std::size_t next_change = 0;
  FrameSetup setup = set_up_frame(input, *registers);
  ScanLineCounter counter(*registers);
  DecodedRow row;
  bool row_decoded = false;
  std::uint16_t decoded_row_address = 0;
  std::size_t palette = 0;
  for (int line = 0; line < kShownLines; ++line) {
    bool changed = false;
    while (next_change < changes.size() && changes[next_change].line <= line) {
      registers = &changes[next_change++].registers;
      changed = true;
    }
    if (changed) {
      setup = set_up_frame(input, *registers);
    }
    if (input.memory != nullptr && input.memory->bring_to_line(line)) {
      changed = true;
    }
    while (palette + 1 < input.palettes.size() && input.palettes[palette + 1].first_line <= line) {
      ++palette;
      changed = true;
    }
    const ScanLineSource source = counter.source();
    std::uint8_t* out = pixels + static_cast<std::size_t>(line) * kFrameWidth * sizeof(Pixel);
    if (line < input.lines.first || line > input.lines.last) {
      // The row decoded for a line drawn after this one must be the row as
      // that line shows it.
      row_decoded = false;
    } else if (registers->sequencer.screen_off()) {
      fill(out, kFrameWidth, black);
    } else {
      if (!row_decoded || changed || source.row_address != decoded_row_address) {
        decode_row(setup, source.row_address, Output::colours(input.palettes[palette]), row);
        row_decoded = true;
        decoded_row_address = source.row_address;
      }
      if (setup.nine_dots) {
        draw_line<9, Pixel>(setup, row, source, out);
      } else {
        draw_line<8, Pixel>(setup, row, source, out);
        // An 8-dot display is 640 dots wide; the rest of the line stays black.
        fill(out + kEightDotWidth * sizeof(Pixel), kFrameWidth - kEightDotWidth, black);
      }
    }
    counter.step(line, registers->crtc);
  }
}

}  // namespace

void render_frame(const RenderInput& input, FramePixels rgba) {
  render_lines<RgbaPixels>(input, rgba.data());
}

IndexedColours indexed_colours(const TextColourPixels& text_colours) {
  IndexedColours colours{};
  std::copy(text_colours.begin(), text_colours.end(), colours.begin());
  colours[kBlackIndex] = rgba_pixel(0, 0, 0);
  return colours;
}

void render_frame_indices(const RenderInput& input, FrameIndices indices) {
  render_lines<ColourIndices>(input, indices.data());
}

}  // namespace vel3::machine
