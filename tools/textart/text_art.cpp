/*
 * Turns text-art source into screen rows of character and attribute bytes. A file is read whole,
 * split at line feeds, decoded to code points and passed line by line to one converter, whose
 * colours carry over from each line to the next, so lines must be converted in order. The first
 * fault ends the conversion with a TextArtError that gives its position, and no rows are returned.
 */
#include "tools/textart/text_art.h"

#include <optional>

#include "machine/cp437.h"
#include "output/bounded_file.h"
#include "output/shown_text.h"
#include "output/utf8_text.h"

namespace vel3::tools {
namespace {

constexpr char32_t kBar = U'|';
constexpr int kForegroundCodes = 16;
constexpr int kBackgroundCodes = 8;

std::string FormatWhat(const std::string& file, int line, int column, const std::string& message) {
  if (line == 0)
    return file + ": " + message;
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

// A character of the source as a message shows it: a control as its code point.
void AppendShown(std::string& text, char32_t character) {
  if (output::IsControlCharacter(character)) {
    text += output::CodePointName(character);
  } else {
    machine::AppendUtf8(text, character);
  }
}

std::string Describe(char32_t character) {
  const std::string code_point = output::CodePointName(character);
  if (output::IsControlCharacter(character))
    return code_point;
  std::string text = "\"";
  machine::AppendUtf8(text, character);
  return text + "\" (" + code_point + ")";
}

bool IsDigit(char32_t character) {
  return character >= U'0' && character <= U'9';
}

// The colour state runs through the whole source, as one colour writer would
// carry it from line to line.
class LineConverter {
 public:
  // Only a reference to the name is kept, so the string must outlive the converter.
  explicit LineConverter(const std::string& name) : name_(name) {}

  TextArtRow convert(const std::vector<char32_t>& characters, int line) {
    line_ = line;
    // Starting from a blank row leaves cells past the line's end at 20h in 0Fh, whatever colours
    // are current.
    TextArtRow row = kBlankRow;
    int cells = 0;
    std::size_t index = 0;
    while (index < characters.size()) {
      const char32_t character = checked(characters, index);
      // Columns count source characters, not cells: in "|12A" the A is at column 4 but fills cell
      // 0.
      const int column = static_cast<int>(index) + 1;
      std::uint8_t code = 0;
      if (character == kBar) {
        const std::optional<std::uint8_t> literal = read_colour_code(characters, index);
        if (!literal)
          continue;
        code = *literal;
      } else {
        code = code_of(character, column);
        ++index;
      }
      // Tested only once a character needs a cell, so colour codes may still follow the 80th cell;
      // an 81st cell is an error.
      if (cells == kRowCells) {
        fail(column, "the line is longer than " + std::to_string(kRowCells) + " cells");
      }
      row[2 * cells] = code;
      // Background in the high four bits, foreground in the low: 1 and 12 give 1 * 16 + 12 = 28
      // (1Ch). The background is at most 7, so bit 7 stays clear.
      row[2 * cells + 1] = static_cast<std::uint8_t>(background_ * 16 + foreground_);
      ++cells;
    }
    return row;
  }

 private:
  [[noreturn]] void fail(int column, const std::string& message) const {
    throw TextArtError(name_, line_, column, message);
  }

  char32_t checked(const std::vector<char32_t>& characters, std::size_t index) const {
    if (characters[index] == output::kInvalidUtf8)
      fail(static_cast<int>(index) + 1, "invalid UTF-8");
    return characters[index];
  }

  std::uint8_t code_of(char32_t character, int column) const {
    if (character == U'\t')
      fail(column, "a tab is not a cell; use spaces");
    const std::optional<std::uint8_t> code = machine::UnicodeToCp437(character);
    if (!code)
      fail(column, Describe(character) + " is not a code page 437 character");
    return *code;
  }

  // Reads the code whose bar is at `index` and moves past it. Gives the bar
  // character for "||"; a colour code changes the state and gives nothing.
  std::optional<std::uint8_t> read_colour_code(const std::vector<char32_t>& characters,
                                               std::size_t& index) {
    const int column = static_cast<int>(index) + 1;
    // Characters after the bar; index is below size, so this cannot wrap.
    const std::size_t left = characters.size() - index - 1;
    if (left == 0)
      fail(column, "a bar ends the line; write || for a bar character");
    if (checked(characters, index + 1) == kBar) {
      index += 2;
      return static_cast<std::uint8_t>('|');
    }
    std::string written = "|";
    bool digits = true;
    // Gathers up to two characters even if the first is no digit, so the message can quote the
    // code as written; a line ending in "|1" is quoted as "|1".
    for (std::size_t offset = 1; offset <= 2 && offset <= left; ++offset) {
      const char32_t character = checked(characters, index + offset);
      AppendShown(written, character);
      digits = digits && IsDigit(character);
    }
    if (left < 2 || !digits) {
      fail(column, "bad colour code \"" + written +
                       "\": a bar takes two digits (|00-|23) or a second bar (||)");
    }
    // Both characters are known to be digits here. For "|17" the value is 17, which sets
    // background 17 - 16 = 1.
    const int value = static_cast<int>(characters[index + 1] - U'0') * 10 +
                      static_cast<int>(characters[index + 2] - U'0');
    if (value < kForegroundCodes) {
      foreground_ = value;
    } else if (value < kForegroundCodes + kBackgroundCodes) {
      background_ = value - kForegroundCodes;
    } else {
      fail(column, "colour code " + written +
                       " is out of range: |00-|15 set the foreground, |16-|23 the background");
    }
    index += 3;
    return std::nullopt;
  }

  const std::string& name_;
  int line_ = 0;
  // Until a code changes them, characters are written in 07h. A typed space therefore differs from
  // a cell the line never reaches, which has 0Fh.
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace

// The base is initialised first and only reads file and message, so both can be moved into the
// members afterwards.
TextArtError::TextArtError(std::string file, int line, int column, std::string message)
    : std::runtime_error(FormatWhat(file, line, column, message)),
      file_(std::move(file)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

std::vector<TextArtRow> ConvertTextArt(std::string_view source, const std::string& name) {
  std::vector<TextArtRow> rows;
  LineConverter converter(name);
  std::size_t start = 0;
  int line = 0;
  // A line feed at the end of the source adds no row, while an empty line gives a blank one:
  // "a\n\nb\n" makes three rows, and an empty source none.
  while (start < source.size()) {
    const std::size_t end = source.find('\n', start);
    // Without a further line feed, npos as the length takes the rest of the source.
    std::string_view text = source.substr(start, end == std::string_view::npos ? end : end - start);
    // Only a carriage return right before a line feed belongs to the line end;
    // any other is a character of the line, and not one of code page 437.
    if (end != std::string_view::npos && !text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    rows.push_back(converter.convert(output::DecodeUtf8(text), ++line));
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  return rows;
}

std::string ReadSourceFile(const std::filesystem::path& path) {
  output::BoundedRead read =
      output::ReadBoundedFile(path, kMostSourceBytes, output::AcceptedFiles::kRegularOnly);
  if (!read.bytes)
    throw TextArtError(path.string(), 0, 0, "cannot read: " + read.fault);
  // Moves the text out of the result, which spares a copy of up to 4 MiB.
  return std::move(*read.bytes);
}

std::vector<TextArtRow> ConvertTextArtFile(const std::filesystem::path& path) {
  return ConvertTextArt(ReadSourceFile(path), path.string());
}

}  // namespace vel3::tools
