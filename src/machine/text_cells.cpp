/*
 * Builds the cell view of one frame. The registers give a scan layout, from which come both the
 * cursor's cell and the 25 rows of bytes that CellDecoder then decodes; the colours come from the
 * registers and the DAC.
 */
#include "machine/text_cells.h"

#include <cstring>

#include "machine/vga_blink.h"
#include "machine/vga_colours.h"
#include "machine/vga_scan_layout.h"

namespace vel3::machine {
namespace {

constexpr int kLinesPerRow = kShownLines / kTextRows;

// Plane 2 of a view made with no adapter: every glyph blank.
const Plane kBlankFonts{};

// Takes the bytes in memory order, red first, and drops the fourth.
Rgb rgb_of(std::uint32_t pixel) {
  std::array<std::uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), &pixel, bytes.size());
  return {bytes[0], bytes[1], bytes[2]};
}

// The cell that shows the cursor location, each row taken from the scan line
// at its middle as shown_cells() takes it.
std::optional<CellPosition> cursor_cell(const ScanLayout& layout, std::uint16_t location) {
  for (int row = 0; row < kTextRows; ++row) {
    const std::uint16_t row_address = layout[row * kLinesPerRow + kLinesPerRow / 2].row_address;
    // The subtraction wraps at 16 bits, so a location before the row gives a large column and
    // fails the test, while a row running past FFFFh still matches: location 0005h in a row at
    // FFF0h is column 21.
    const auto column = static_cast<std::uint16_t>(location - row_address);
    if (column < kTextColumns)
      return CellPosition{row, column};
  }
  return std::nullopt;
}

}  // namespace

CellDecoder::CellDecoder(const DisplayRegisters& registers, std::uint64_t frame_number)
    : plain_map_(static_cast<std::uint8_t>(registers.sequencer.plain_character_map())),
      bright_map_(static_cast<std::uint8_t>(registers.sequencer.bright_character_map())),
      blink_enabled_(registers.attribute.blink_enabled()),
      blinking_shown_(blinking_characters_shown_in_frame(frame_number)) {}

// With fonts_ on a blank plane, glyph() works here too.
TextCellView::TextCellView() : fonts_(&kBlankFonts) {}

// Cells and colours are held by value, but fonts_ points into `planes`, which must outlive the
// view.
TextCellView::TextCellView(const DisplayRegisters& registers, const DacColours& dac,
                           const Planes& planes, std::uint64_t frame_number)
    : screen_off_(registers.sequencer.screen_off()),
      fonts_(&planes[2]),
      cursor_enabled_(!registers.crtc.cursor_hidden()) {
  const ScanLayout layout = lay_out_scan_lines(registers);
  // Set even when the cursor is hidden; cursor_enabled_ tells that separately.
  cursor_ = cursor_cell(layout, registers.crtc.cursor_location());
  const TextColourPixels pixels = text_colour_pixels(registers, dac);
  for (std::size_t colour = 0; colour < colours_.size(); ++colour)
    colours_[colour] = rgb_of(pixels[colour]);
  const CellDecoder decoder(registers, frame_number);
  const std::array<std::uint8_t, kTextRows* kTextColumns* 2> shown = shown_cells(layout, planes);
  for (std::size_t cell = 0; cell < cells_.size(); ++cell)
    cells_[cell] = decoder.decode(shown[cell * 2], shown[cell * 2 + 1]);
}

}  // namespace vel3::machine
