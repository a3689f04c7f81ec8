#pragma once

// The adapter's screen as a terminal can show it: 25 rows of 80 cells, each
// a Unicode character that looks like the cell's glyph, with a foreground and
// a background colour, and the cursor. The colours are those the renderer gives the cell's
// attribute (attribute palette, colour select, pel mask, DAC); a blinking cell in its off phase
// shows its background only. Hardware scrolling and the split show as whole rows, as
// Vga::visible_cells() takes them.

#include <array>
#include <cstdint>
#include <optional>

#include "frontends/terminal/glyph_characters.h"
#include "machine/text_colours.h"
#include "machine/vga_scan_layout.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

using machine::Rgb;

struct TerminalCell {
  char32_t character = U' ';
  Rgb foreground;
  Rgb background;
  // The terminal blinks the cell (in CP437 only, see AnsiArtScreenOf).
  bool blink = false;

  bool operator==(const TerminalCell&) const = default;
};

// 0-based, on the 80x25 screen.
struct CellPosition {
  int row = 0;
  int column = 0;

  bool operator==(const CellPosition&) const = default;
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

// The screen as the adapter shows it now, with the blink phase of frame
// `frame_number`; each cell's character looks like its glyph (see
// GlyphCharacters).
TerminalScreen ScreenOf(const machine::Vga& vga, std::uint64_t frame_number,
                        GlyphCharacters& characters);

// The screen as a terminal that reads CP437 ANSI art shows it: each cell's
// character is its own code (00h-FFh), and a blinking cell (attribute bit 7
// with blink enabled) is marked to blink with its foreground, for the
// terminal to blink it in its own time.
TerminalScreen AnsiArtScreenOf(const machine::Vga& vga);

// How many of the screen's rows, from the top, hold anything to see: up to
// the last that has a character other than a blank, or a background other
// than black. 0 for a blank screen.
int RowsInUse(const TerminalScreen& screen);

}  // namespace vel3::frontends
