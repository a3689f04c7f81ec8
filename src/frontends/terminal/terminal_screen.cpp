#include "frontends/terminal/terminal_screen.h"

#include <cstring>

#include "machine/vga.h"
#include "machine/vga_blink.h"
#include "machine/vga_colours.h"

namespace vel3::frontends {
namespace {

constexpr int kLinesPerRow = machine::kShownLines / machine::kTextRows;

Rgb RgbOf(std::uint32_t pixel) {
  std::array<std::uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), &pixel, bytes.size());
  return {bytes[0], bytes[1], bytes[2]};
}

// The cell that shows the cursor location, taking each row from the scan
// line at its middle as visible_cells() does.
std::optional<CellPosition> CursorCell(const machine::DisplayRegisters& registers) {
  const machine::ScanLayout layout = machine::lay_out_scan_lines(registers);
  const std::uint16_t location = registers.crtc.cursor_location();
  for (int row = 0; row < machine::kTextRows; ++row) {
    const std::uint16_t row_address = layout[row * kLinesPerRow + kLinesPerRow / 2].row_address;
    const auto column = static_cast<std::uint16_t>(location - row_address);
    if (column < machine::kTextColumns)
      return CellPosition{row, column};
  }
  return std::nullopt;
}

// The screen with each cell made by `make_cell(cell, code, attribute,
// blink_enabled)`, which is given the cell with its colours of the attribute
// (the background of four bits, or of three with blink enabled).
template <typename MakeCell>
TerminalScreen ScreenWith(const machine::Vga& vga, MakeCell make_cell) {
  const machine::DisplayRegisters registers = vga.display_registers();
  TerminalScreen screen;
  screen.cursor = CursorCell(registers);
  const machine::CrtcRegisters& crtc = registers.crtc;
  screen.cursor_shown = screen.cursor && !crtc.cursor_disabled() &&
                        crtc.cursor_start_line() <= crtc.cursor_end_line();
  if (registers.sequencer.screen_off())
    return screen;

  const machine::TextColourPixels colours =
      machine::text_colour_pixels(registers, vga.dac_colours());
  const bool blink_enabled = registers.attribute.blink_enabled();
  const std::array<std::uint8_t, 4000> cells = vga.visible_cells();
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    const std::uint8_t code = cells[i * 2];
    const std::uint8_t attribute = cells[i * 2 + 1];
    const unsigned background = blink_enabled ? (attribute >> 4) & 0x07 : attribute >> 4;
    TerminalCell& cell = screen.cells[i];
    cell.background = RgbOf(colours[background]);
    cell.foreground = RgbOf(colours[attribute & 0x0F]);
    make_cell(cell, code, attribute, blink_enabled);
  }
  return screen;
}

}  // namespace

TerminalScreen ScreenOf(const machine::Vga& vga, std::uint64_t frame_number,
                        GlyphCharacters& characters) {
  const machine::SequencerRegisters sequencer = vga.display_registers().sequencer;
  const bool blinking_shown = machine::blinking_characters_shown_in_frame(frame_number);
  const GlyphCharacters::Characters& plain =
      characters.of_map(vga, sequencer.plain_character_map());
  const GlyphCharacters::Characters& bright =
      characters.of_map(vga, sequencer.bright_character_map());
  return ScreenWith(
      vga, [&](TerminalCell& cell, std::uint8_t code, std::uint8_t attribute, bool blink_enabled) {
        if (blink_enabled && (attribute & 0x80) != 0 && !blinking_shown) {
          cell.foreground = cell.background;
          cell.character = U' ';
          return;
        }
        // Attribute bit 3 chooses the character map, as it brightens the colour.
        cell.character = ((attribute & 0x08) != 0 ? bright : plain)[code];
      });
}

TerminalScreen AnsiArtScreenOf(const machine::Vga& vga) {
  return ScreenWith(
      vga, [](TerminalCell& cell, std::uint8_t code, std::uint8_t attribute, bool blink_enabled) {
        cell.character = code;
        cell.blink = blink_enabled && (attribute & 0x80) != 0;
      });
}

int RowsInUse(const TerminalScreen& screen) {
  // Blank in either character set: the space, code 00h (its glyph is
  // blank), and the no-break space of code FFh.
  const auto blank = [](const TerminalCell& cell) {
    return (cell.character == U' ' || cell.character == 0x00 || cell.character == 0xFF ||
            cell.character == U'\u00A0') &&
           cell.background == Rgb{0, 0, 0};
  };
  for (int row = machine::kTextRows; row > 0; --row) {
    for (int column = 0; column < machine::kTextColumns; ++column) {
      if (!blank(screen.at(row - 1, column)))
        return row;
    }
  }
  return 0;
}

}  // namespace vel3::frontends
