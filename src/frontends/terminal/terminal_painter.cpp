#include "frontends/terminal/terminal_painter.h"

#include <algorithm>
#include <cstdio>

#include "machine/cp437.h"

namespace vel3::frontends {
namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

void MoveTo(int row, int column, std::string& out) {
  char text[24];
  std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
  out += text;
}

void AppendColour(int selector, const Rgb& colour, std::string& out) {
  char text[24];
  std::snprintf(text, sizeof text, "%d;2;%u;%u;%u", selector, colour.red, colour.green,
                colour.blue);
  out += text;
}

// Keeps track of the terminal's colours within one paint, so that each
// change is sent once.
class ColourState {
 public:
  void set(const TerminalCell& cell, std::string& out) {
    const bool new_foreground = !foreground_ || *foreground_ != cell.foreground;
    const bool new_background = !background_ || *background_ != cell.background;
    if (!new_foreground && !new_background)
      return;
    out += "\x1b[";
    if (new_foreground)
      AppendColour(38, cell.foreground, out);
    if (new_foreground && new_background)
      out += ';';
    if (new_background)
      AppendColour(48, cell.background, out);
    out += 'm';
    foreground_ = cell.foreground;
    background_ = cell.background;
  }

 private:
  std::optional<Rgb> foreground_;
  std::optional<Rgb> background_;
};

}  // namespace

void TerminalPainter::invalidate(PaintPlace place) {
  place_ = place;
  sent_.reset();
}

void TerminalPainter::paint(const TerminalScreen& screen, std::string& out) {
  if (sent_ && *sent_ == screen)
    return;
  out += kHideCursor;
  ColourState colours;
  const int rows = std::min(place_.rows, machine::kTextRows);
  const int columns = std::min(place_.columns, machine::kTextColumns);
  for (int row = 0; row < rows; ++row) {
    // The column the terminal's cursor is at after the last cell written.
    int next_column = -1;
    for (int column = 0; column < columns; ++column) {
      const TerminalCell& cell = screen.at(row, column);
      if (sent_ && sent_->at(row, column) == cell)
        continue;
      if (column != next_column)
        MoveTo(place_.row + row, place_.column + column, out);
      colours.set(cell, out);
      machine::AppendUtf8(out, cell.character);
      next_column = column + 1;
    }
  }
  const bool cursor_in_place =
      screen.cursor && screen.cursor->row < rows && screen.cursor->column < columns;
  if (cursor_in_place)
    MoveTo(place_.row + screen.cursor->row, place_.column + screen.cursor->column, out);
  if (cursor_in_place && screen.cursor_shown)
    out += kShowCursor;
  sent_ = screen;
}

void TerminalPainter::leave(int row, bool next_line, std::string& out) {
  out += "\x1b[0m\x1b[?7h";
  MoveTo(row, 1, out);
  if (next_line)
    out += "\r\n";
  out += kShowCursor;
}

}  // namespace vel3::frontends
