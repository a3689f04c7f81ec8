/*
 * Turns the bytes of an ANSI drawing into screen rows of character and attribute pairs. ImportAnsi
 * splits off the SAUCE record and walks the rest once: printable bytes and simple controls go
 * straight to a Canvas, while an escape sequence is parsed up to its final byte and handed to
 * RunControlSequence, which moves the cursor, erases or changes the pen. The Canvas holds the
 * cursor, pen and rows that all of these share. Errors carry the place last given to SetPosition,
 * so it has to be set before a byte is acted on.
 */
#include "tools/ansi/ansi_art.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "tools/ansi/sauce.h"

namespace vel3::tools {

namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kEndOfText = 0x1A;
constexpr int kTabWidth = 8;
// Far more than any art needs; a cursor move past it is a broken file.
constexpr int kMaxRows = 4096;
constexpr int kMaxParameters = 16;

// ANSI numbers its colours red-green-yellow first; the PC attribute blue first.
constexpr std::array<std::uint8_t, 8> kAnsiToPcColour{0, 4, 2, 6, 1, 5, 3, 7};

constexpr TextArtRow kAnsiBlankRow = [] {
  TextArtRow row{};
  for (std::size_t cell = 0; cell < kRowBytes; cell += 2) {
    row[cell] = kBlankCharacter;
    row[cell + 1] = kAnsiBlankAttribute;
  }
  return row;
}();

struct Pen {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool bold = false;
  bool blink = false;
  bool inverse = false;

  // The colours swap before bold is added, so bold brightens whichever colour ends up in front.
  // Bold yellow on blue (1;33;44) gives 1 << 4 | 6 | 8 = 0x1E; the default pen with bold and
  // inverse gives 0x78.
  std::uint8_t Attribute() const {
    std::uint8_t fg = foreground;
    std::uint8_t bg = background;
    if (inverse)
      std::swap(fg, bg);
    return static_cast<std::uint8_t>((blink ? 0x80 : 0) | bg << 4 | fg | (bold ? 0x08 : 0));
  }
};

// A terminal 80 columns wide and as tall as the art. Writing into column 80
// leaves the cursor there with a wrap pending, as terminals do, so a full
// line followed by CR LF does not leave an empty row behind it.
class Canvas {
 public:
  Canvas(const std::string& name) : name_(name) {}

  // A wrap left pending by column 80 is carried out only now, when another character really needs
  // the next row.
  void Put(std::uint8_t character) {
    if (wrap_pending_) {
      column_ = 0;
      MoveTo(row_ + 1);
      wrap_pending_ = false;
    }
    TextArtRow& row = Row(row_);
    row[column_ * 2] = character;
    row[column_ * 2 + 1] = pen_.Attribute();
    if (column_ == kRowCells - 1) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }
  void CarriageReturn() { SetColumn(0); }
  // A lone LF starts a new line at column 1, as ANSI art viewers take it.
  void LineFeed() {
    SetColumn(0);
    MoveTo(row_ + 1);
  }
  // From column index 3 this goes to 8, and from 8 to 16. From 72 on the next stop would be 80, so
  // the cursor stays at 79.
  void Tab() { SetColumn(std::min(kRowCells - 1, (column_ / kTabWidth + 1) * kTabWidth)); }
  void MoveTo(int row) {
    // Checked before the row is stored, so a huge cursor move fails here instead of making Row()
    // allocate that many rows.
    if (row >= kMaxRows)
      Fail("the cursor moves past row " + std::to_string(kMaxRows));
    row_ = std::max(0, row);
    wrap_pending_ = false;
  }
  void SetColumn(int column) {
    column_ = std::clamp(column, 0, kRowCells - 1);
    wrap_pending_ = false;
  }
  void SaveCursor() { saved_ = {row_, column_}; }
  // With nothing saved this goes to the top left corner. Both calls also drop a pending wrap,
  // which is not part of what was saved.
  void RestoreCursor() {
    MoveTo(saved_[0]);
    SetColumn(saved_[1]);
  }
  // Drops the rows instead of blanking them, so art drawn before the erase adds no height. The pen
  // and the saved cursor stay as they were.
  void EraseDisplay() {
    rows_.clear();
    MoveTo(0);
    SetColumn(0);
  }
  // Both columns are included. Erased cells take the pen's current colours, not the blank
  // attribute, and the cursor does not move.
  void EraseLine(int from_column, int to_column) {
    TextArtRow& row = Row(row_);
    for (int column = from_column; column <= to_column; ++column) {
      row[column * 2] = kBlankCharacter;
      row[column * 2 + 1] = pen_.Attribute();
    }
  }

  int row() const { return row_; }
  int column() const { return column_; }
  Pen& pen() { return pen_; }
  std::vector<TextArtRow> TakeRows() { return std::move(rows_); }

  void SetPosition(int line, int column) {
    line_ = line;
    byte_column_ = column;
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw TextArtError(name_, line_, byte_column_, message);
  }

 private:
  // Rows come into being here, when a cell is written or erased; moving the cursor down adds none.
  // The reference lasts only until the next row is added, as growing the vector may move them.
  TextArtRow& Row(int row) {
    while (static_cast<int>(rows_.size()) <= row)
      rows_.push_back(kAnsiBlankRow);
    return rows_[static_cast<std::size_t>(row)];
  }

  // Held by reference, so the name must outlive the canvas.
  const std::string& name_;
  std::vector<TextArtRow> rows_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  std::array<int, 2> saved_{0, 0};
  Pen pen_;
  int line_ = 1;
  int byte_column_ = 1;
};

void SelectGraphicRendition(Pen& pen, const std::vector<int>& parameters) {
  for (int parameter : parameters) {
    if (parameter == 0) {
      pen = Pen{};
    } else if (parameter == 1) {
      pen.bold = true;
    } else if (parameter == 5 || parameter == 6) {
      pen.blink = true;
    } else if (parameter == 7) {
      pen.inverse = true;
    } else if (parameter == 22) {
      pen.bold = false;
    } else if (parameter == 25) {
      pen.blink = false;
    } else if (parameter == 27) {
      pen.inverse = false;
    } else if (parameter >= 30 && parameter <= 37) {
      pen.foreground = kAnsiToPcColour[parameter - 30];
    } else if (parameter == 39) {
      pen.foreground = 7;
    } else if (parameter >= 40 && parameter <= 47) {
      pen.background = kAnsiToPcColour[parameter - 40];
    } else if (parameter == 49) {
      pen.background = 0;
    } else if (parameter >= 90 && parameter <= 97) {
      pen.foreground = kAnsiToPcColour[parameter - 90];
      pen.bold = true;
    } else if (parameter >= 100 && parameter <= 107) {
      pen.background = kAnsiToPcColour[parameter - 100];
    }
  }
}

void RunControlSequence(Canvas& canvas, std::uint8_t final_byte, bool private_mode,
                        std::vector<int> parameters) {
  // The caller has already read the sequence to its end, so ignoring it here leaves none of its
  // bytes to be drawn as text.
  if (private_mode)
    return;
  // A missing number and a 0 both mean the default: ESC[A and ESC[0A each move up one row, and
  // ESC[;5H goes to row 1, column 5.
  auto count = [&parameters](std::size_t index, int fallback) {
    const int value = index < parameters.size() ? parameters[index] : 0;
    return value == 0 ? fallback : value;
  };
  switch (final_byte) {
    case 'm':
      if (parameters.empty())
        parameters.push_back(0);
      SelectGraphicRendition(canvas.pen(), parameters);
      break;
    case 'A':
      canvas.MoveTo(canvas.row() - count(0, 1));
      break;
    case 'B':
      canvas.MoveTo(canvas.row() + count(0, 1));
      break;
    case 'C':
      canvas.SetColumn(canvas.column() + count(0, 1));
      break;
    case 'D':
      canvas.SetColumn(canvas.column() - count(0, 1));
      break;
    case 'H':
    case 'f':
      canvas.MoveTo(count(0, 1) - 1);
      canvas.SetColumn(count(1, 1) - 1);
      break;
    case 's':
      canvas.SaveCursor();
      break;
    case 'u':
      canvas.RestoreCursor();
      break;
    case 'J':
      if (count(0, 0) == 2)
        canvas.EraseDisplay();
      break;
    case 'K': {
      const int mode = parameters.empty() ? 0 : parameters[0];
      if (mode == 0)
        canvas.EraseLine(canvas.column(), kRowCells - 1);
      if (mode == 1)
        canvas.EraseLine(0, canvas.column());
      if (mode == 2)
        canvas.EraseLine(0, kRowCells - 1);
      break;
    }
    default:
      break;  // modes and reports mean nothing to a picture
  }
}

}  // namespace

AnsiArt ImportAnsi(std::span<const std::uint8_t> bytes, const std::string& name) {
  SauceSplit split = SplitSauce(bytes);
  const std::span<const std::uint8_t> text = split.content;
  Canvas canvas(name);
  int line = 1;
  std::size_t line_start = 0;
  // Columns are counted in bytes of the source line, from 1, and have nothing to do with the
  // cursor. An error in a sequence therefore points at its escape byte.
  auto mark = [&](std::size_t at) {
    canvas.SetPosition(line, static_cast<int>(at - line_start) + 1);
  };

  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::uint8_t byte = text[at];
    mark(at);
    if (byte == kEndOfText)
      break;
    if (byte == '\r') {
      canvas.CarriageReturn();
    } else if (byte == '\n') {
      canvas.LineFeed();
      ++line;
      line_start = at + 1;
    } else if (byte == '\t') {
      canvas.Tab();
    } else if (byte == kEscape) {
      if (at + 1 >= text.size() || text[at + 1] != '[') {
        canvas.Fail("an escape that is not followed by '['");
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
          // The cap keeps a long run of digits from overflowing: at most 99999 * 10 + 9 is
          // computed.
          value = std::min(value * 10 + (text[next] - '0'), 99999);
          in_number = true;
        }
        if (parameters.size() > kMaxParameters)
          canvas.Fail("an escape sequence with too many numbers");
        ++next;
      }
      // Adds the number after the last semicolon, which has none to close it. ESC[1;m gives 1 and
      // 0, while ESC[m leaves the list empty.
      if (in_number || !parameters.empty())
        parameters.push_back(value);
      while (next < text.size() && text[next] >= 0x20 && text[next] <= 0x2F)
        ++next;
      if (next >= text.size() || text[next] < 0x40 || text[next] > 0x7E) {
        canvas.Fail("an escape sequence that does not end");
      }
      RunControlSequence(canvas, text[next], private_mode, std::move(parameters));
      // Leaves `at` on the final byte; the loop's own increment then steps past it.
      at = next;
    } else {
      canvas.Put(byte);
    }
  }
  return AnsiArt{canvas.TakeRows(), std::move(split.record)};
}

AnsiArt ImportAnsiFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw TextArtError(path.string(), 0, 0, "cannot open the file");
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (in.bad())
    throw TextArtError(path.string(), 0, 0, "cannot read the file");
  return ImportAnsi(bytes, path.string());
}

}  // namespace vel3::tools
