#pragma once

// A small terminal for the tests: it understands exactly the sequences the
// terminal front end sends (CUP, CUF, ED 2, SGR 0 and colours of every kind,
// DECTCEM, DECAWM, DSR 6, CR, LF, CAN and UTF-8 text), keeps the cells they produce, and
// notes every other control byte or sequence as a fault. Colours 0-15 show
// as the text mode's colours, 16-255 as xterm's cube and grey ramp; bold (SGR
// 1, undone by 22) shows a foreground of 30-37 bright, as the Linux console,
// xterm and screen show it.
//
// In CP437 it is a board's terminal instead: every byte from 20h on is a
// code its VGA font draws (kept as the cell's character), and SGR 1 and 22
// (bold, the bright foregrounds), 5 and 25 (blink) work as ANSI art uses
// them.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_charset.h"
#include "frontends/terminal/terminal_screen.h"

namespace vel3::frontends::testing {

class TerminalInterpreter {
 public:
  TerminalInterpreter(int columns, int rows, Charset charset = Charset::kUtf8);

  void feed(std::string_view bytes);

  // 0-based.
  const TerminalCell& cell(int row, int column) const { return cells_[row * columns_ + column]; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool wrapping() const { return wrapping_; }
  // The characters written since the start, for counting what was sent.
  int characters_written() const { return characters_written_; }
  const std::vector<std::string>& faults() const { return faults_; }
  // The times the terminal was asked where its cursor is (DSR 6).
  int cursor_questions() const { return cursor_questions_; }

  // The kinds of colour sequence received: "24bit" (38;2 and 48;2), "256"
  // (38;5 and 48;5), "8" (30-37, 40-47), "bright" (90-97, 100-107) and
  // "bold" (1).
  const std::set<std::string>& colour_kinds() const { return colour_kinds_; }

  // The text of one row, characters as UTF-8.
  std::string row_text(int row) const;
  // How many rows, from the top, hold anything to see: up to the last with a
  // character other than a blank or a background other than black.
  int rows_in_use() const;

 private:
  void sequence(std::string_view parameters, char final_byte);
  void put(char32_t character);
  void line_feed();

  int columns_;
  int rows_;
  Charset charset_;
  // CP437: the ANSI number of the foreground, brightened by bold.
  int ansi_foreground_ = 7;
  // The foreground was set by 30-37, which bold brightens.
  bool foreground_is_ansi_ = false;
  bool bold_ = false;
  bool blink_ = false;
  std::vector<TerminalCell> cells_;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  bool cursor_visible_ = true;
  bool wrapping_ = true;
  bool pending_wrap_ = false;
  Rgb foreground_{0xAA, 0xAA, 0xAA};
  Rgb background_{0, 0, 0};
  int characters_written_ = 0;
  int cursor_questions_ = 0;
  std::vector<std::string> faults_;
  std::set<std::string> colour_kinds_;
  // Bytes of an escape sequence or a UTF-8 character not yet complete.
  std::string held_;
};

}  // namespace vel3::frontends::testing
