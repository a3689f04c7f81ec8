#include "frontends/terminal/terminal_screen.h"

namespace vel3::frontends {
namespace {

// The screen with each cell made by `make_cell(cell, decoded)`, which is given
// the cell with the colours of its decoded attribute.
template <typename MakeCell>
TerminalScreen ScreenWith(const machine::TextCellView& cells, MakeCell make_cell) {
  TerminalScreen screen;
  screen.cursor = cells.cursor();
  screen.cursor_shown = screen.cursor && cells.cursor_enabled();
  if (cells.screen_off())
    return screen;
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    const machine::DecodedCell& decoded = cells.cells()[i];
    TerminalCell& cell = screen.cells[i];
    cell.background = cells.colour(decoded.background);
    cell.foreground = cells.colour(decoded.foreground);
    make_cell(cell, decoded);
  }
  return screen;
}

}  // namespace

TerminalScreen ScreenOf(const machine::TextCellView& cells, GlyphCharacters& characters) {
  // The characters of each map, worked out when a cell first draws from it.
  std::array<const GlyphCharacters::Characters*, machine::kCharacterMapCount> of_map{};
  return ScreenWith(cells, [&](TerminalCell& cell, const machine::DecodedCell& decoded) {
    if (decoded.hidden) {
      cell.foreground = cell.background;
      cell.character = U' ';
      return;
    }
    const GlyphCharacters::Characters*& map = of_map[decoded.map];
    if (map == nullptr)
      map = &characters.of_map(cells, decoded.map);
    cell.character = (*map)[decoded.character];
  });
}

TerminalScreen AnsiArtScreenOf(const machine::TextCellView& cells) {
  return ScreenWith(cells, [](TerminalCell& cell, const machine::DecodedCell& decoded) {
    cell.character = decoded.character;
    cell.blink = decoded.blinking;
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
