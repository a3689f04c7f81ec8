/*
 * Plays ANSI art as a terminal would and keeps the screen it leaves as rows of character and
 * attribute bytes. ImportAnsi splits off the SAUCE record, lets ArtWidth choose the canvas width,
 * then walks the text once: characters and line controls go straight to the Canvas, while escape
 * sequences are parsed in the loop and handed to the Interpreter. The Interpreter moves the
 * Canvas's cursor and changes its one Pen, which colours whatever is written next. The position is
 * set before a byte acts, because Canvas failures report the last position set.
 */
#include "tools/importers/ansi_art.h"

#include <algorithm>
#include <array>

#include "machine/colour_matching/nearest_colour.h"
#include "machine/text_colours.h"

#include "tools/importers/sauce.h"

namespace vel3::tools {

namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kEndOfText = 0x1A;
constexpr int kTabWidth = 8;
// More numbers than any sequence of art takes: a sequence with more is a broken file.
constexpr int kMaxParameters = 16;
// The intensity bit of a 4-bit text colour; in the background half of an attribute it lands on bit
// 7.
constexpr std::uint8_t kBright = 0x08;

using machine::Rgb;

// The text colour of ANSI colour number `number` (0-7).
std::uint8_t ColourOfAnsiNumber(int number) {
  return static_cast<std::uint8_t>(machine::kAnsiNumberOfColour[number]);
}

// The colours and styles in force, kept apart until a cell is written, so that SGR codes can
// switch one of them without disturbing the others. The defaults give attribute 07h.
struct Pen {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool bold = false;
  bool blink = false;
  bool inverse = false;
  // SGR 100-107.
  bool bright_background = false;
  // The nearest text colours of 24-bit colours, which stand until an SGR
  // colour of the same side replaces them.
  std::optional<std::uint8_t> true_foreground;
  std::optional<std::uint8_t> true_background;

  std::uint8_t attribute() const {
    // A colour matched from 24 bits is already one of the text colours, bright bit included, so
    // bold does not change it; blink likewise leaves a matched background alone.
    std::uint8_t fg = true_foreground.value_or(foreground | (bold ? kBright : 0));
    std::uint8_t bg =
        true_background.value_or(background | (blink || bright_background ? kBright : 0));
    // As the scene's renderers invert: the colours swap, and the bright bits
    // stay where they were, so bold still brightens the letters.
    if (inverse) {
      // Bold white on colour 1 is fg 0Fh, bg 01h; swapped it becomes fg 09h, bg 07h, attribute
      // 79h. The new foreground goes through a temporary because the next line still needs the old
      // one.
      const std::uint8_t swapped_fg = (bg & 0x07) | (fg & kBright);
      bg = (fg & 0x07) | (bg & kBright);
      fg = swapped_fg;
    }
    return static_cast<std::uint8_t>(bg << 4 | fg);
  }
};

// A terminal as wide as the art and as tall as it needs to be.
class Canvas {
 public:
  Canvas(const std::string& name, int width) : name_(name), width_(width) {}

  // Writes at the cursor with the pen's present attribute, then advances. The row is created here
  // if the cursor had moved below the last one.
  void put(std::uint8_t character) {
    std::vector<std::uint8_t>& row = cells_of_row(row_);
    row[column_ * 2] = character;
    row[column_ * 2 + 1] = pen_.attribute();
    set_column(column_ + 1);
  }
  void carriage_return() { set_column(0); }
  // A lone LF starts a new line at column 1, as ANSI art viewers take it.
  void line_feed() {
    // The column is reset first; column 0 cannot wrap, so exactly one row is gained, and CR LF
    // ends up in the same place as a lone LF.
    set_column(0);
    move_to(row_ + 1);
  }
  // Goes to the next multiple of 8 but stops at the last column instead of wrapping: at width 80,
  // column 3 goes to 8 and column 78 to 79.
  void tab() { set_column(std::min(width_ - 1, (column_ / kTabWidth + 1) * kTabWidth)); }
  // Moving adds no rows; only writing or erasing does, so cursor moves after the last drawn cell
  // do not lengthen the art. A row above the top is held at 0, while one past the limit is an
  // error, which keeps a broken file from growing the canvas without bound.
  void move_to(int row) {
    if (row >= kMostArtRows)
      fail("the cursor moves past row " + std::to_string(kMostArtRows));
    row_ = std::max(0, row);
  }
  // Reaching the margin wraps to the start of the next row at once.
  void set_column(int column) {
    if (column >= width_) {
      column_ = 0;
      move_to(row_ + 1);
    } else {
      column_ = std::max(0, column);
    }
  }
  void save_cursor() { saved_ = {row_, column_}; }
  // Without an earlier save this goes to the top left, the initial value of saved_. The saved
  // column was inside the canvas, so restoring it never wraps.
  void restore_cursor() {
    move_to(saved_[0]);
    set_column(saved_[1]);
  }
  // Dropping the rows starts the picture afresh: what was drawn before is not in the result. The
  // pen and the saved cursor stay as they are.
  void erase_display() {
    rows_.clear();
    move_to(0);
    set_column(0);
  }
  // Both ends are included, and the cursor does not move. Erased cells take the pen's attribute,
  // so a coloured background fills the line, unlike the fixed attribute of rows added by
  // cells_of_row.
  void erase_line(int from_column, int to_column) {
    std::vector<std::uint8_t>& row = cells_of_row(row_);
    for (int column = from_column; column <= to_column; ++column) {
      row[column * 2] = kBlankCharacter;
      row[column * 2 + 1] = pen_.attribute();
    }
  }

  int row() const { return row_; }
  int column() const { return column_; }
  int width() const { return width_; }
  Pen& pen() { return pen_; }

  // The left 80 columns of every row.
  std::vector<TextArtRow> take_rows() const {
    // Copying 80 columns from each row is within bounds because ArtWidth never returns less than
    // kRowCells.
    std::vector<TextArtRow> rows(rows_.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
      std::copy_n(rows_[row].begin(), kRowBytes, rows[row].begin());
    return rows;
  }

  // Tells fail() where in the file the import stands; both numbers count from 1 and are unrelated
  // to the cursor.
  void set_position(int line, int column) {
    line_ = line;
    byte_column_ = column;
  }
  [[noreturn]] void fail(const std::string& message) const {
    throw TextArtError(name_, line_, byte_column_, message);
  }

 private:
  // The cells of `row`, blank rows added up to it.
  std::vector<std::uint8_t>& cells_of_row(int row) {
    // Each cell is two bytes, character then attribute. The reference returned holds only until
    // another row is added, as growing rows_ may move its elements.
    while (static_cast<int>(rows_.size()) <= row) {
      std::vector<std::uint8_t>& blank = rows_.emplace_back(std::size_t(width_) * 2);
      for (std::size_t cell = 0; cell < blank.size(); cell += 2) {
        blank[cell] = kBlankCharacter;
        blank[cell + 1] = kAnsiBlankAttribute;
      }
    }
    return rows_[static_cast<std::size_t>(row)];
  }

  // Held by reference, so the caller's string must outlive the canvas.
  const std::string& name_;
  int width_;
  std::vector<std::vector<std::uint8_t>> rows_;
  int row_ = 0;
  int column_ = 0;
  std::array<int, 2> saved_{0, 0};
  Pen pen_;
  int line_ = 1;
  int byte_column_ = 1;
};

// Carries out parsed escape sequences on the canvas, and notes on the way what the importer
// reports about colours: how many 24-bit or palette colours were matched and whether bright
// backgrounds were asked for.
class Interpreter {
 public:
  Interpreter(Canvas& canvas, bool ice_colours) : canvas_(canvas), ice_colours_(ice_colours) {}

  void run(std::uint8_t final_byte, bool private_mode, std::vector<int> parameters) {
    if (private_mode)
      return;
    // A number left out and a number given as 0 both mean the fallback, so ESC[A and ESC[0A each
    // move up one row.
    auto count = [&parameters](std::size_t index, int fallback) {
      const int value = index < parameters.size() ? parameters[index] : 0;
      return value == 0 ? fallback : value;
    };
    switch (final_byte) {
      case 'm':
        // A bare ESC[m is a reset, the same as ESC[0m.
        if (parameters.empty())
          parameters.push_back(0);
        select_graphic_rendition(parameters);
        break;
      case 't':
        set_true_colour(parameters);
        break;
      case 'A':
        canvas_.move_to(canvas_.row() - count(0, 1));
        break;
      case 'B':
        canvas_.move_to(canvas_.row() + count(0, 1));
        break;
      case 'C':
        canvas_.set_column(canvas_.column() + count(0, 1));
        break;
      case 'D':
        canvas_.set_column(canvas_.column() - count(0, 1));
        break;
      case 'H':
      case 'f':
        // Positions in the file count from 1. The column is held to the last one so that it cannot
        // wrap: at width 80, ESC[5;200H goes to row 4, column 79, counted from 0.
        canvas_.move_to(count(0, 1) - 1);
        canvas_.set_column(std::min(count(1, 1), canvas_.width()) - 1);
        break;
      case 's':
        canvas_.save_cursor();
        break;
      case 'u':
        canvas_.restore_cursor();
        break;
      case 'J':
        // Only ESC[2J clears; the partial erasures of J leave the picture as it is.
        if (count(0, 0) == 2)
          canvas_.erase_display();
        break;
      case 'K': {
        const int mode = parameters.empty() ? 0 : parameters[0];
        const int last = canvas_.width() - 1;
        if (mode == 0)
          canvas_.erase_line(canvas_.column(), last);
        if (mode == 1)
          canvas_.erase_line(0, canvas_.column());
        if (mode == 2)
          canvas_.erase_line(0, last);
        break;
      }
      default:
        break;  // modes and reports mean nothing to a picture
    }
  }

  int true_colour_sequences() const { return true_colour_sequences_; }
  bool bright_backgrounds() const { return bright_backgrounds_; }

 private:
  void select_graphic_rendition(const std::vector<int>& parameters) {
    Pen& pen = canvas_.pen();
    for (std::size_t index = 0; index < parameters.size(); ++index) {
      const int parameter = parameters[index];
      if (parameter == 0) {
        // This also drops matched 24-bit colours. It assigns to the canvas's own pen, so the
        // reference stays good for the rest of the list.
        pen = Pen{};
      } else if (parameter == 1) {
        pen.bold = true;
      } else if (parameter == 5 || parameter == 6) {
        pen.blink = true;
        // Blink sets the background's bright bit in either case, but it counts as a bright
        // background only when the SAUCE record asks for iCE colours.
        bright_backgrounds_ = bright_backgrounds_ || ice_colours_;
      } else if (parameter == 7) {
        pen.inverse = true;
      } else if (parameter == 22) {
        pen.bold = false;
      } else if (parameter == 25) {
        pen.blink = false;
      } else if (parameter == 27) {
        pen.inverse = false;
      } else if ((parameter >= 30 && parameter <= 37) || (parameter >= 90 && parameter <= 97)) {
        // The last digit is the colour number for both ranges: 34 and 94 both give 4, and 94 also
        // turns on bold.
        pen.foreground = ColourOfAnsiNumber(parameter % 10);
        pen.bold = pen.bold || parameter >= 90;
        pen.true_foreground.reset();
      } else if (parameter == 38 || parameter == 48) {
        // The loop's own increment steps past the last number used: in 38;2;255;0;0;1 the index
        // becomes 4, and the 1 is then read as bold.
        index = extended_colour(parameters, index);
      } else if (parameter == 39) {
        pen.foreground = 7;
        pen.true_foreground.reset();
      } else if ((parameter >= 40 && parameter <= 47) || (parameter >= 100 && parameter <= 107)) {
        pen.background = ColourOfAnsiNumber(parameter % 10);
        pen.bright_background = parameter >= 100;
        bright_backgrounds_ = bright_backgrounds_ || pen.bright_background;
        pen.true_background.reset();
      } else if (parameter == 49) {
        pen.background = 0;
        pen.bright_background = false;
        pen.true_background.reset();
      }
    }
  }

  // SGR 38 (foreground) or 48 (background) at `index`, followed by 2;R;G;B
  // or 5;N: the nearest text colour stands for it. Returns the index of its
  // last parameter, so that its numbers are not read as colours of their own.
  std::size_t extended_colour(const std::vector<int>& parameters, std::size_t index) {
    const bool foreground = parameters[index] == 38;
    auto at = [&parameters](std::size_t i) {
      return static_cast<std::uint8_t>(std::clamp(parameters[i], 0, 255));
    };
    std::optional<Rgb> colour;
    // If neither form fits, the rest of the sequence is skipped and no colour changes, since there
    // is no telling where the broken colour ends.
    std::size_t last = parameters.size() - 1;
    if (index + 4 < parameters.size() && parameters[index + 1] == 2) {
      colour = Rgb{at(index + 2), at(index + 3), at(index + 4)};
      last = index + 4;
    } else if (index + 2 < parameters.size() && parameters[index + 1] == 5) {
      colour = machine::XtermColour(at(index + 2));
      last = index + 2;
    }
    if (colour)
      set_nearest(foreground, machine::NearestTextColour(*colour));
    return last;
  }

  void set_nearest(bool foreground, std::uint8_t nearest) {
    ++true_colour_sequences_;
    if (foreground) {
      canvas_.pen().true_foreground = nearest;
    } else {
      canvas_.pen().true_background = nearest;
      // A matched background may be one of the bright eight, which needs the attribute's top bit
      // just as SGR 100-107 does.
      bright_backgrounds_ = bright_backgrounds_ || (nearest & kBright) != 0;
    }
  }

  // ESC[0;R;G;Bt sets the background, ESC[1;R;G;Bt the foreground.
  void set_true_colour(const std::vector<int>& parameters) {
    // Parsed numbers are never negative, so only 0 and 1 get past this. Missing channels count as
    // 0 and large ones as 255.
    if (parameters.empty() || parameters[0] > 1)
      return;
    auto channel = [&parameters](std::size_t index) {
      return static_cast<std::uint8_t>(index < parameters.size() ? std::min(parameters[index], 255)
                                                                 : 0);
    };
    set_nearest(parameters[0] == 1,
                machine::NearestTextColour({channel(1), channel(2), channel(3)}));
  }

  Canvas& canvas_;
  bool ice_colours_;
  int true_colour_sequences_ = 0;
  bool bright_backgrounds_ = false;
};

// The width the art was drawn at, refused when it is wider than the screen
// and `wide` does not crop.
int ArtWidth(const std::optional<SauceRecord>& sauce, WideArt wide, const std::string& name) {
  if (!sauce || sauce->width_columns <= kRowCells)
    return kRowCells;
  const int width = sauce->width_columns;
  // Checked before the choice in `wide`, so the limit holds for cropped art too.
  if (width > kMostArtColumns) {
    throw TextArtError(name, 0, 0,
                       "its SAUCE record gives a width of " + std::to_string(width) +
                           " columns, more than any art is drawn at");
  }
  if (wide == WideArt::kRefuse) {
    throw TextArtError(name, 0, 0,
                       "it is " + std::to_string(width) +
                           " columns wide (its SAUCE record says so); the reader shows 80: "
                           "crop = true in the manifest keeps the left 80");
  }
  // Cropped art is still laid out at its full width. Art of 132 columns wraps after 132 cells, and
  // a canvas of 80 would break its rows in the wrong places; take_rows does the cropping
  // afterwards.
  return width;
}

}  // namespace

ImportedArt ImportAnsi(std::span<const std::uint8_t> bytes, const std::string& name, WideArt wide,
                       const AnsiStepWatcher& watch) {
  SauceSplit split = SplitSauce(bytes);
  const std::span<const std::uint8_t> text = split.content;
  Canvas canvas(name, ArtWidth(split.record, wide, name));
  Interpreter interpreter(canvas, split.record && split.record->ice_colours());
  int line = 1;
  std::size_t line_start = 0;
  AnsiStep step;
  // The position is set even when nobody watches, because errors need it. The step holds the
  // cursor and attribute as they were before the byte acts.
  auto begin = [&](std::size_t at, AnsiStep::Kind kind) {
    canvas.set_position(line, static_cast<int>(at - line_start) + 1);
    if (!watch)
      return;
    step.kind = kind;
    step.offset = at;
    step.line = line;
    step.column = static_cast<int>(at - line_start) + 1;
    step.byte = text[at];
    step.private_mode = false;
    step.parameters.clear();
    step.cursor_row = canvas.row();
    step.cursor_column = canvas.column();
    step.attribute = canvas.pen().attribute();
  };
  auto take = [&](std::size_t at, AnsiStep::Kind kind) {
    begin(at, kind);
    if (watch)
      watch(step);
  };

  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::uint8_t byte = text[at];
    // The art ends here even if bytes follow.
    if (byte == kEndOfText)
      break;
    if (byte == '\r') {
      take(at, AnsiStep::Kind::kCarriageReturn);
      canvas.carriage_return();
    } else if (byte == '\n') {
      take(at, AnsiStep::Kind::kLineFeed);
      canvas.line_feed();
      ++line;
      line_start = at + 1;
    } else if (byte == '\t') {
      take(at, AnsiStep::Kind::kTab);
      canvas.tab();
    } else if (byte == kEscape) {
      // Only begun here, not reported: the final byte and the numbers are still unknown. Errors
      // found while parsing point at the escape itself.
      begin(at, AnsiStep::Kind::kSequence);
      if (at + 1 >= text.size() || text[at + 1] != '[') {
        canvas.fail("an escape that is not followed by '['");
      }
      std::size_t next = at + 2;
      bool private_mode = false;
      if (next < text.size() && (text[next] == '?' || text[next] == '=' || text[next] == '>')) {
        private_mode = true;
        ++next;
      }
      std::vector<int> parameters;
      int value = 0;
      bool in_number = false;
      while (next < text.size() &&
             ((text[next] >= '0' && text[next] <= '9') || text[next] == ';')) {
        if (text[next] == ';') {
          parameters.push_back(value);
          value = 0;
          in_number = false;
        } else {
          // The cap is applied at each digit, so the product stays below a million and cannot
          // overflow an int however long the number is.
          value = std::min(value * 10 + (text[next] - '0'), 99999);
          in_number = true;
        }
        if (parameters.size() > kMaxParameters)
          canvas.fail("an escape sequence with too many numbers");
        ++next;
      }
      // The last number has no ';' after it and is added here. ESC[m gives no numbers, ESC[5;H
      // gives 5 and 0, and ESC[;5H gives 0 and 5.
      if (in_number || !parameters.empty())
        parameters.push_back(value);
      while (next < text.size() && text[next] >= 0x20 && text[next] <= 0x2F)
        ++next;
      if (next >= text.size() || text[next] < 0x40 || text[next] > 0x7E) {
        canvas.fail("an escape sequence that does not end");
      }
      // The watcher is called before run(), which takes the parameters by move; the step has its
      // own copy.
      if (watch) {
        step.byte = text[next];
        step.private_mode = private_mode;
        step.parameters = parameters;
        watch(step);
      }
      interpreter.run(text[next], private_mode, std::move(parameters));
      // Leaves `at` on the final byte, and the loop's increment then goes to the byte after the
      // sequence.
      at = next;
    } else {
      // Every other byte is drawn, the remaining control codes included, as the character set has
      // a picture for each.
      take(at, AnsiStep::Kind::kCharacter);
      canvas.put(byte);
    }
  }
  ImportedArt art;
  art.rows = canvas.take_rows();
  art.width_columns = canvas.width();
  // The record is moved out last, after the width and the iCE flag have been read from it.
  art.sauce = std::move(split.record);
  art.true_colour_sequences = interpreter.true_colour_sequences();
  art.bright_backgrounds = interpreter.bright_backgrounds();
  return art;
}

}  // namespace vel3::tools
