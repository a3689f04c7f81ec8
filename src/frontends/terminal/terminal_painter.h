#pragma once

// Writes a TerminalScreen to a terminal as escape sequences, sending only the
// cells that differ from what it sent before: cursor positioning (CUP, and CUF along a row),
// colours of one kind (SGR, see terminal_colours.h), the characters in UTF-8, and the
// cursor shown (DECTCEM) at the adapter's cursor or hidden. Every byte it
// writes for a cell comes from the CP437 table, so the content of the screen
// can never make the terminal do anything.
//
// The screen's top-left cell lies at the terminal's row and column of the
// painter's place (1-based); a place smaller than the screen shows the
// screen's top-left part. The terminal's line wrapping is off while it paints
// (see kStartPainting), so that a cell in the last column never scrolls the
// terminal.

#include <optional>
#include <string>

#include "frontends/terminal/terminal_charset.h"
#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminal_screen.h"

namespace vel3::frontends {

// Where on the terminal the screen is painted, and how much of it.
struct PaintPlace {
  int row = 1;
  int column = 1;
  int rows = machine::kTextRows;
  int columns = machine::kTextColumns;
};

class TerminalPainter {
 public:
  static constexpr const char* kStartPainting = "\x1b[0m\x1b[?7l";

  explicit TerminalPainter(ColourKind colours = ColourKind::k24Bit,
                           Charset charset = Charset::kUtf8)
      : colours_(colours), charset_(charset) {}

  // The screen moved, or the terminal lost what was on it: the next paint
  // sends every cell.
  void invalidate(PaintPlace place);

  // Appends what turns the terminal's picture into `screen`; nothing when
  // it shows `screen` already.
  void paint(const TerminalScreen& screen, std::string& out);

  // Appends what gives the terminal back to line-by-line output: colours
  // reset, line wrapping on, the cursor shown in column 1 of terminal row
  // `row` (1-based), or at the start of the line after it.
  static void Leave(int row, bool next_line, std::string& out);

  const PaintPlace& place() const { return place_; }

 private:
  ColourKind colours_;
  Charset charset_;
  std::optional<TerminalScreen> sent_;
  PaintPlace place_;
};

}  // namespace vel3::frontends
