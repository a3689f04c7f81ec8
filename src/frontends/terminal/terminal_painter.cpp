#include "frontends/terminal/terminal_painter.h"

#include <algorithm>
#include <cstdio>

#include "machine/ansi_pen.h"
#include "machine/colour_matching/nearest_colour.h"

namespace vel3::frontends {
namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

void MoveTo(int row, int column, std::string& out) {
  char text[24];
  std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
  out += text;
}

void MoveForward(int columns, std::string& out) {
  char text[16];
  std::snprintf(text, sizeof text, "\x1b[%dC", columns);
  out += text;
}

// Keeps track of the terminal's colours within one paint, so that each
// change is sent once. Colours that look different on the adapter may be one
// colour to the terminal: what counts is what was sent.
class ColourState {
 public:
  explicit ColourState(ColourKind kind) : kind_(kind) {}

  void set(const TerminalCell& cell, std::string& out) {
    const bool new_foreground =
        foreground_.take(kind_, false, ForegroundSeenOn(kind_, cell.foreground, cell.background));
    const bool new_background = background_.take(kind_, true, cell.background);
    if (!new_foreground && !new_background)
      return;
    out += "\x1b[";
    if (new_foreground)
      out += foreground_.sent;
    if (new_foreground && new_background)
      out += ';';
    if (new_background)
      out += background_.sent;
    out += 'm';
  }

 private:
  struct Sent {
    bool known = false;
    Rgb colour;
    std::string sent;
    std::string next;

    // Whether `colour` needs parameters other than those sent last.
    bool take(ColourKind kind, bool background, const Rgb& wanted) {
      if (known && wanted == colour)
        return false;
      next.clear();
      AppendColourParameters(kind, background, wanted, next);
      const bool changed = !known || next != sent;
      known = true;
      colour = wanted;
      sent.swap(next);
      return changed;
    }
  };

  ColourKind kind_;
  Sent foreground_;
  Sent background_;
};

// The pen of ANSI art within one paint, which starts from SGR 0.
class AnsiArtPen {
 public:
  void set(const TerminalCell& cell, std::string& out) {
    const auto pen = static_cast<std::uint8_t>(
        machine::NearestTextColour(cell.foreground) |
        (machine::NearestTextColour(cell.background) & 0x07) << 4 | (cell.blink ? 0x80 : 0));
    if (!known_)
      out += "\x1b[0m";
    machine::AppendAnsiPenChange(known_ ? pen_ : machine::kResetPen, pen, out);
    known_ = true;
    pen_ = pen;
  }

 private:
  bool known_ = false;
  std::uint8_t pen_ = machine::kResetPen;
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
  ColourState colours(colours_);
  AnsiArtPen pen;
  const int rows = std::min(place_.rows, machine::kTextRows);
  const int columns = std::min(place_.columns, machine::kTextColumns);
  for (int row = 0; row < rows; ++row) {
    // The column the terminal's cursor is at after the last cell written.
    int next_column = -1;
    for (int column = 0; column < columns; ++column) {
      const TerminalCell& cell = screen.at(row, column);
      if (sent_ && sent_->at(row, column) == cell)
        continue;
      // Along the row a move forward (CUF) is half as long as one to the
      // cell (CUP), on every terminal of the VT100's kind.
      if (next_column >= 0 && column > next_column)
        MoveForward(column - next_column, out);
      else if (column != next_column)
        MoveTo(place_.row + row, place_.column + column, out);
      if (charset_ == Charset::kCp437)
        pen.set(cell, out);
      else
        colours.set(cell, out);
      AppendCellCharacter(charset_, cell.character, out);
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

void TerminalPainter::Leave(int row, bool next_line, std::string& out) {
  out += "\x1b[0m\x1b[?7h";
  MoveTo(row, 1, out);
  if (next_line)
    out += "\r\n";
  out += kShowCursor;
}

}  // namespace vel3::frontends
