#pragma once

// The adapter's screen as a terminal can show it: 25 rows of 80 cells, each
// a Unicode character that looks like the cell's glyph, with a foreground and
// a background colour, and the cursor, drawn from the adapter's cells as its
// text-cell view decodes them (machine/text_cells.h): the colours the
// renderer gives the cell's attribute (attribute palette, colour select, pel
// mask, DAC); a blinking cell in its off phase shows its background only.
// Hardware scrolling and the split show as whole rows.

#include <array>
#include <cstdint>
#include <optional>

#include "frontends/terminal/glyph_characters.h"
#include "machine/text_cells.h"
#include "machine/text_colours.h"

namespace vel3::frontends {

using machine::CellPosition;
using machine::Rgb;

struct TerminalCell {
  char32_t character = U' ';
  Rgb foreground;
  Rgb background;
  // The terminal blinks the cell (in CP437 only, see AnsiArtScreenOf).
  bool blink = false;

  bool operator==(const TerminalCell&) const = default;
};

struct TerminalScreen {
  std::array<TerminalCell, machine::kTextRows * machine::kTextColumns> cells{};
  // Where the adapter's cursor is, when that cell is on the screen.
  std::optional<CellPosition> cursor;
  // The cursor is drawn: enabled, with its start line not below its end line.
  bool cursor_shown = false;

  const TerminalCell& at(int row, int column) const {
    return cells[row * machine::kTextColumns + column];
  }
  bool operator==(const TerminalScreen&) const = default;
};

// The screen `cells` show; each cell's character looks like its glyph (see
// GlyphCharacters).
TerminalScreen ScreenOf(const machine::TextCellView& cells, GlyphCharacters& characters);

// The screen as a terminal that reads CP437 ANSI art shows it: each cell's
// character is its own code (00h-FFh), and a blinking cell (attribute bit 7
// with blink enabled) is marked to blink with its foreground, for the
// terminal to blink it in its own time.
TerminalScreen AnsiArtScreenOf(const machine::TextCellView& cells);

// How many of the screen's rows, from the top, hold anything to see: up to
// the last that has a character other than a blank, or a background other
// than black. 0 for a blank screen.
int RowsInUse(const TerminalScreen& screen);

}  // namespace vel3::frontends
