#include "machine/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "machine/text_cells.h"
#include "machine/vga_blink.h"
#include "machine/vga_scan_layout.h"

namespace vel3::machine {

namespace {

// A glyph line's eight dots as pixel masks (all ones where the foreground
// shows, the leftmost dot first) let a cell be drawn as
// bg ^ ((fg ^ bg) & mask), with no branch or shift per dot.
template <typename Pixel>
using DotMasks = std::array<std::array<Pixel, 8>, 256>;

template <typename Pixel>
constexpr DotMasks<Pixel> make_dot_masks() {
  DotMasks<Pixel> masks{};
  for (unsigned dots = 0; dots < 256; ++dots) {
    for (int dot = 0; dot < 8; ++dot) {
      masks[dots][dot] = ((dots >> (7 - dot)) & 1u) != 0 ? static_cast<Pixel>(~Pixel{0}) : Pixel{0};
    }
  }
  return masks;
}

template <typename Pixel>
alignas(16) constexpr DotMasks<Pixel> kDotMasks = make_dot_masks<Pixel>();

// The eight dots are drawn a few pixels at a time, in one register: four
// four-byte pixels in a vector (the compilers' vector extension, which
// targets without vectors do as four words), or eight one-byte pixels in a
// word.
using FourPixels = std::uint32_t __attribute__((vector_size(16)));
template <typename Pixel>
using DotChunk = std::conditional_t<sizeof(Pixel) == 4, FourPixels, std::uint64_t>;

inline FourPixels repeated(std::uint32_t pixel) {
  return FourPixels{pixel, pixel, pixel, pixel};
}
inline std::uint64_t repeated(std::uint8_t pixel) {
  return pixel * 0x0101'0101'0101'0101ull;
}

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

// A cell of a character row as its scan lines draw it in `Pixel`s: its
// colours, also repeated across a chunk, and where its glyph lies (a blank
// one for the off phase of a blinking cell).
template <typename Pixel>
struct RowCell {
  DotChunk<Pixel> backgrounds;
  DotChunk<Pixel> differences;
  const std::uint8_t* glyph = nullptr;
  Pixel background = 0;
  // Foreground ^ background.
  Pixel difference = 0;
  // 1 where line graphics repeat the glyph's eighth dot in the ninth, else 0.
  std::uint8_t ninth_dot_mask = 0;
};

// The cells of one character row, decoded once for all its scan lines.
template <typename Pixel>
using DecodedRow = std::array<RowCell<Pixel>, kTextColumns>;

constexpr std::array<std::uint8_t, kGlyphBytes> kBlankGlyph{};

template <typename Pixel>
void decode_row(const FrameSetup& setup, std::uint16_t row_address, const TextColourPixels& colours,
                DecodedRow<Pixel>& row) {
  const bool ninth_dots_repeat = setup.nine_dots && setup.line_graphics;
  for (int column = 0; column < kTextColumns; ++column) {
    const auto address = static_cast<std::uint16_t>(row_address + column);
    const std::uint8_t character = (*setup.characters)[address];
    const DecodedCell decoded = setup.decoder.decode(character, (*setup.attributes)[address]);
    RowCell<Pixel>& cell = row[column];
    cell.background = static_cast<Pixel>(colours[decoded.background]);
    cell.difference = static_cast<Pixel>(colours[decoded.foreground] ^ colours[decoded.background]);
    cell.backgrounds = repeated(cell.background);
    cell.differences = repeated(cell.difference);
    cell.glyph = decoded.hidden ? kBlankGlyph.data()
                                : setup.fonts->data() + character_map_base(decoded.map) +
                                      character * kGlyphBytes;
    cell.ninth_dot_mask = ninth_dots_repeat && (character & 0xE0) == 0xC0 ? 1 : 0;
  }
}

template <typename Pixel>
void fill(std::uint8_t* out, int pixels, Pixel pixel) {
  for (int x = 0; x < pixels; ++x, out += sizeof pixel) {
    std::memcpy(out, &pixel, sizeof pixel);
  }
}

// One scan line of 80 cells, straight into the picture's row of pixels.
template <int kCellWidth, typename Pixel>
void draw_line(const FrameSetup& setup, const DecodedRow<Pixel>& row, ScanLineSource source,
               std::uint8_t* out) {
  using Chunk = DotChunk<Pixel>;
  const DotMasks<Pixel>& dot_masks = kDotMasks<Pixel>;
  std::uint8_t* cell_out = out;
#pragma GCC unroll 4
  for (const RowCell<Pixel>& cell : row) {
    const unsigned glyph_line = cell.glyph[source.row_scan];
    const auto* masks = reinterpret_cast<const std::uint8_t*>(dot_masks[glyph_line].data());
    for (std::size_t at = 0; at < 8 * sizeof(Pixel); at += sizeof(Chunk)) {
      Chunk chunk;
      std::memcpy(&chunk, masks + at, sizeof chunk);
      chunk = cell.backgrounds ^ (cell.differences & chunk);
      std::memcpy(cell_out + at, &chunk, sizeof chunk);
    }
    if constexpr (kCellWidth == 9) {
      // Line graphics repeat the eighth dot in the ninth; otherwise it is
      // background.
      const auto ninth = static_cast<Pixel>(-static_cast<Pixel>(glyph_line & cell.ninth_dot_mask));
      const auto pixel = static_cast<Pixel>(cell.background ^ (cell.difference & ninth));
      std::memcpy(cell_out + 8 * sizeof(Pixel), &pixel, sizeof pixel);
    }
    cell_out += sizeof(Pixel) * kCellWidth;
  }
  // The cursor is a bar over the first eight dots of its cell, in the
  // cell's foreground colour.
  const int cursor_column = static_cast<std::uint16_t>(setup.cursor_address - source.row_address);
  if (setup.cursor_shown && source.row_scan >= setup.cursor_start_line &&
      source.row_scan <= setup.cursor_end_line && cursor_column < kTextColumns) {
    const auto foreground =
        static_cast<Pixel>(row[cursor_column].background ^ row[cursor_column].difference);
    fill(out + static_cast<std::size_t>(cursor_column) * sizeof(Pixel) * kCellWidth, 8, foreground);
  }
}

// Pixels as a monitor shows them, in the colours of each line's palette.
struct RgbaPixels {
  using Pixel = std::uint32_t;
  static Pixel Black() { return rgba_pixel(0, 0, 0); }
  static const TextColourPixels& Colours(const LinePalette& palette) { return palette.pixels; }
};

// Pixels as the text colour (0-15) they show, or kBlackIndex.
struct ColourIndices {
  using Pixel = std::uint8_t;
  static Pixel Black() { return kBlackIndex; }
  static const TextColourPixels& Colours(const LinePalette&) {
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
  const Pixel black = Output::Black();
  const std::span<const RegisterChange> changes = input.registers.changes;
  const DisplayRegisters* registers = &input.registers.at_start;
  std::size_t next_change = 0;
  FrameSetup setup = set_up_frame(input, *registers);
  ScanLineCounter counter(*registers);
  DecodedRow<Pixel> row;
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
        decode_row(setup, source.row_address, Output::Colours(input.palettes[palette]), row);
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
