/*
 * Turns a stream of terminal output into a grid of coloured cells that a test can compare with the
 * screen it expects. feed() collects bytes in held_ until they make a control byte, a character or
 * an escape sequence; sequence() then changes the cursor, colours or modes, and put() writes a
 * character with the colours in force. All of this state lasts between calls, so output may be fed
 * in pieces cut anywhere. Input that is not understood is noted in faults_ and reading goes on, so
 * matching cells alone do not prove that the output was well formed.
 */
#include "terminal_interpreter.h"

#include <charconv>

#include "machine/cp437.h"
#include "output/utf8_text.h"

namespace vel3::frontends::testing {
namespace {

// What SGR 0 goes back to. They equal the initial values of foreground_ and background_, so a
// reset terminal draws like a new one.
const Rgb kDefaultForeground{0xAA, 0xAA, 0xAA};
const Rgb kDefaultBackground{0, 0, 0};

// ANSI colours 0-15 (red bit 0, green bit 1, blue bit 2, bright bit 3) as
// the text mode shows its colours of those hues.
constexpr Rgb kAnsiColours[16] = {
    {0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

// Takes an index from 0 to 255; callers must check the range, since the tables are read without a
// test.
Rgb XtermColour(int index) {
  if (index < 16)
    return kAnsiColours[index];
  if (index >= 232) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {level, level, level};
  }
  constexpr std::uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  // The cube index is a number in base 6 with red as its highest digit. Index 130 gives 114 = 3 *
  // 36 + 1 * 6 + 0, which is {175, 95, 0}.
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

// Splits parameters at semicolons, an empty one counting as 0. The result has at least one
// element, so "ESC [ m" acts as a reset and callers may read numbers[0].
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  std::size_t start = 0;
  // The comparison includes the size so that an empty last parameter counts: "" gives {0} and "1;"
  // gives {1, 0}.
  while (start <= parameters.size()) {
    const std::size_t end = std::min(parameters.find(';', start), parameters.size());
    int number = 0;
    std::from_chars(parameters.data() + start, parameters.data() + end, number);
    numbers.push_back(number);
    start = end + 1;
  }
  return numbers;
}

}  // namespace

TerminalInterpreter::TerminalInterpreter(int columns, int rows, Charset charset)
    : columns_(columns),
      rows_(rows),
      charset_(charset),
      cells_(static_cast<std::size_t>(columns * rows)) {}

void TerminalInterpreter::feed(std::string_view bytes) {
  for (const char c : bytes) {
    // CAN ends a sequence or a character begun, and shows nothing.
    if (c == 0x18) {
      held_.clear();
      continue;
    }
    held_ += c;
    // Unsigned, because a plain char may be negative from 80h on and would pass the comparisons
    // with 20h and 80h below.
    const auto first = static_cast<unsigned char>(held_[0]);
    if (first == 0x1B) {
      if (held_.size() == 1)
        continue;
      if (held_[1] != '[') {
        faults_.push_back("ESC followed by " + std::to_string(held_[1]));
        held_.clear();
        continue;
      }
      const auto last = static_cast<unsigned char>(held_.back());
      // The size is tested because the [ of the opening is itself between 40h and 7Eh and would
      // otherwise end the sequence at once.
      if (held_.size() > 2 && last >= 0x40 && last <= 0x7E) {
        // Drops ESC, [ and the final byte: the five bytes of "ESC [ 3 1 m" leave "31". The view
        // points into held_, which may be cleared only after the call.
        sequence(std::string_view(held_).substr(2, held_.size() - 3), static_cast<char>(last));
        held_.clear();
      }
      continue;
    }
    if (first < 0x80 || charset_ == Charset::kCp437) {
      held_.clear();
      if (first == '\r') {
        cursor_column_ = 0;
        pending_wrap_ = false;
      } else if (first == '\n') {
        line_feed();
      } else if (first < 0x20 || first == 0x7F) {
        faults_.push_back("control byte " + std::to_string(first));
      } else {
        put(first);
      }
      continue;
    }
    // Decodes the held bytes afresh each time one is added, so no decoder state has to outlive the
    // call; while the character is incomplete the bytes stay held.
    output::Utf8Decoder decoder;
    std::optional<char32_t> character;
    for (const char byte : held_)
      character = decoder.feed(static_cast<std::uint8_t>(byte));
    if (decoder.pending())
      continue;
    held_.clear();
    if (!character || *character == output::Utf8Decoder::kReplacement ||
        (*character >= 0x80 && *character < 0xA0)) {
      faults_.push_back("bad UTF-8 or a C1 control");
      continue;
    }
    put(*character);
  }
}

void TerminalInterpreter::sequence(std::string_view parameters, char final_byte) {
  const std::string text(parameters);
  if (final_byte == 'H') {
    const std::vector<int> numbers = Numbers(parameters);
    // Positions count from 1, and a missing or zero one means 1. Those beyond the edge stop there:
    // 30;100 on an 80 x 25 terminal becomes row 24, column 79, counted from 0.
    const int row = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1;
    const int column = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1;
    cursor_row_ = std::min(row, rows_) - 1;
    cursor_column_ = std::min(column, columns_) - 1;
    pending_wrap_ = false;
  } else if (final_byte == 'C') {
    const std::vector<int> numbers = Numbers(parameters);
    const int columns = numbers[0] > 0 ? numbers[0] : 1;
    cursor_column_ = std::min(cursor_column_ + columns, columns_ - 1);
    pending_wrap_ = false;
  } else if (final_byte == 'J' && text == "2") {
    // Clears with the colours in force, not the defaults, and leaves the cursor where it is.
    for (TerminalCell& cell : cells_)
      cell = {U' ', foreground_, background_};
  } else if (final_byte == 'm') {
    const std::vector<int> numbers = Numbers(parameters);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const bool ansi_art = charset_ == Charset::kCp437;
      if (numbers[i] == 0) {
        foreground_ = kDefaultForeground;
        background_ = kDefaultBackground;
        ansi_foreground_ = 7;
        foreground_is_ansi_ = false;
        bold_ = false;
        blink_ = false;
      } else if (numbers[i] == 1 || numbers[i] == 22) {
        bold_ = numbers[i] == 1;
        if (bold_)
          colour_kinds_.insert("bold");
      } else if (ansi_art && (numbers[i] == 5 || numbers[i] == 25)) {
        blink_ = numbers[i] == 5;
      } else if (ansi_art && numbers[i] >= 30 && numbers[i] <= 37) {
        // Only the number is kept and put() works out the colour, so 1;31 and 31;1 both give
        // bright red.
        ansi_foreground_ = numbers[i] - 30;
      } else if (ansi_art && !(numbers[i] >= 40 && numbers[i] <= 47)) {
        // Backgrounds 40 to 47 pass this test and are handled by the shared branch further down.
        // After a fault the rest of the parameters is skipped, but those already applied stay in
        // force.
        faults_.push_back("SGR " + text + " to a board's terminal");
        return;
      } else if ((numbers[i] == 38 || numbers[i] == 48) && i + 4 < numbers.size() &&
                 numbers[i + 1] == 2) {
        const Rgb colour{static_cast<std::uint8_t>(numbers[i + 2]),
                         static_cast<std::uint8_t>(numbers[i + 3]),
                         static_cast<std::uint8_t>(numbers[i + 4])};
        (numbers[i] == 38 ? foreground_ : background_) = colour;
        // A direct foreground colour is no longer brightened by bold; a background (48) leaves
        // that as it was.
        foreground_is_ansi_ = foreground_is_ansi_ && numbers[i] == 48;
        colour_kinds_.insert("24bit");
        // Skips the 2 and the three components, which would otherwise be read as attributes of
        // their own; the loop's increment passes the 38 or 48.
        i += 4;
      } else if ((numbers[i] == 38 || numbers[i] == 48) && i + 2 < numbers.size() &&
                 numbers[i + 1] == 5 && numbers[i + 2] < 256) {
        (numbers[i] == 38 ? foreground_ : background_) = XtermColour(numbers[i + 2]);
        foreground_is_ansi_ = foreground_is_ansi_ && numbers[i] == 48;
        colour_kinds_.insert("256");
        i += 2;
      } else if (numbers[i] >= 30 && numbers[i] <= 37) {
        // Shown bright in bold, as the Linux console, xterm and screen do.
        ansi_foreground_ = numbers[i] - 30;
        foreground_is_ansi_ = true;
        colour_kinds_.insert("8");
      } else if (numbers[i] >= 40 && numbers[i] <= 47) {
        background_ = kAnsiColours[numbers[i] - 40];
        colour_kinds_.insert("8");
      } else if (numbers[i] >= 90 && numbers[i] <= 97) {
        foreground_ = kAnsiColours[numbers[i] - 90 + 8];
        foreground_is_ansi_ = false;
        colour_kinds_.insert("bright");
      } else if (numbers[i] >= 100 && numbers[i] <= 107) {
        background_ = kAnsiColours[numbers[i] - 100 + 8];
        colour_kinds_.insert("bright");
      } else {
        faults_.push_back("SGR " + text);
        return;
      }
    }
  } else if (text == "6" && final_byte == 'n') {
    ++cursor_questions_;
  } else if (text == "?25" && (final_byte == 'h' || final_byte == 'l')) {
    cursor_visible_ = final_byte == 'h';
  } else if (text == "?7" && (final_byte == 'h' || final_byte == 'l')) {
    wrapping_ = final_byte == 'h';
  } else {
    faults_.push_back("sequence " + text + final_byte);
  }
}

void TerminalInterpreter::put(char32_t character) {
  if (pending_wrap_ && wrapping_) {
    cursor_column_ = 0;
    line_feed();
  }
  pending_wrap_ = false;
  // Worked out when a character is written, so that bold counts whether it came before or after
  // the colour: 34 in bold is 4 + 8 = 12, light blue.
  if (charset_ == Charset::kCp437 || foreground_is_ansi_)
    foreground_ = kAnsiColours[ansi_foreground_ + (bold_ ? 8 : 0)];
  cells_[cursor_row_ * columns_ + cursor_column_] = {character, foreground_, background_, blink_};
  ++characters_written_;
  if (cursor_column_ + 1 < columns_) {
    ++cursor_column_;
  } else {
    // The cursor stays on the last column and wraps only when another character comes, so a full
    // last row does not scroll the screen.
    pending_wrap_ = true;
  }
}

void TerminalInterpreter::line_feed() {
  pending_wrap_ = false;
  if (cursor_row_ + 1 < rows_) {
    ++cursor_row_;
    return;
  }
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  // The new bottom row takes the background in force, so a coloured background left on shows there
  // and counts in rows_in_use().
  cells_.resize(static_cast<std::size_t>(columns_ * rows_), {U' ', foreground_, background_});
}

std::string TerminalInterpreter::row_text(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column)
    machine::AppendUtf8(text, cell(row, column).character);
  return text;
}

// Searches from the bottom, with `row` counted from 1, so the first row with anything to see is
// also the number of rows in use; a blank screen gives 0.
int TerminalInterpreter::rows_in_use() const {
  for (int row = rows_; row > 0; --row) {
    for (int column = 0; column < columns_; ++column) {
      const TerminalCell& shown = cell(row - 1, column);
      if (shown.character != U' ' || !(shown.background == Rgb{0, 0, 0}))
        return row;
    }
  }
  return 0;
}

}  // namespace vel3::frontends::testing
