/*
 * Turns character and attribute bytes into UTF-8 words, leaving out what is drawing. ScreenLines
 * copies the screen row by row and blanks the masked cells; RowText then sorts a row's cells into
 * blanks, words and marks, settles each run of marks by its neighbours, and joins what is left.
 * The runs are settled before any text is built, because a verdict needs the cell after the run as
 * well as the one before.
 */
#include "machine/screen_text.h"

#include <string_view>

#include "machine/cp437.h"

namespace vel3::machine {
namespace {

enum class CellKind { kBlank, kWord, kMark };

bool IsBlankCode(std::uint8_t code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

// Letters and digits: ASCII's, the accented letters 80h-A7h and the Greek
// letters E0h-EEh (among them the German sharp s, E1h).
bool IsWordCode(std::uint8_t code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
         (code >= 'a' && code <= 'z') || (code >= 0x80 && code <= 0xA7) ||
         (code >= 0xE0 && code <= 0xEE);
}

// Marks that frame words on the magazine's screens rather than punctuate them.
bool IsFrameMark(std::uint8_t code) {
  return std::string_view("/\\|_~=*#^`").find(static_cast<char>(code)) != std::string_view::npos;
}

// Whatever is neither blank, drawing nor word falls through to kMark, so control codes and A8h-AFh
// are judged like ASCII punctuation.
CellKind KindOf(std::uint8_t code) {
  if (IsBlankCode(code) || IsDrawingCharacter(code))
    return CellKind::kBlank;
  return IsWordCode(code) ? CellKind::kWord : CellKind::kMark;
}

// Runs of marks longer than this are drawing even beside a word.
constexpr std::size_t kLongestPunctuation = 3;

// Whether the marks codes[first, last) read as punctuation of the words
// beside them (see the header's rule).
bool IsPunctuation(const std::vector<std::uint8_t>& codes, const std::vector<CellKind>& kinds,
                   std::size_t first, std::size_t last) {
  // The edge of the row counts as no word, which also keeps both lookups in range.
  const bool word_before = first > 0 && kinds[first - 1] == CellKind::kWord;
  const bool word_after = last < kinds.size() && kinds[last] == CellKind::kWord;
  if (!word_before && !word_after)
    return false;
  if (last - first > kLongestPunctuation)
    return false;
  for (std::size_t i = first; i < last; ++i) {
    // One frame mark condemns the whole run unless it stands alone between words: "a/b" keeps its
    // slash, while "a./b" loses both marks and reads "a b".
    if (IsFrameMark(codes[i]) && !(last - first == 1 && word_before && word_after))
      return false;
  }
  return true;
}

}  // namespace

bool IsDrawingCharacter(std::uint8_t code) {
  return (code >= 0xB0 && code <= 0xDF) || code == 0xFE;
}

std::string RowText(std::span<const std::uint8_t> row_cells, AttributeBlink blink) {
  std::uint8_t first_attribute = 0;
  return RowText(row_cells, blink, first_attribute);
}

std::string RowText(std::span<const std::uint8_t> row_cells, AttributeBlink blink,
                    std::uint8_t& first_attribute) {
  first_attribute = 0;
  const std::size_t columns = row_cells.size() / 2;
  std::vector<std::uint8_t> codes(columns);
  std::vector<CellKind> kinds(columns);
  const CellDecoder decoder(blink);
  for (std::size_t column = 0; column < columns; ++column) {
    const DecodedCell cell = decoder.decode(row_cells[2 * column], row_cells[2 * column + 1]);
    codes[column] = cell.character;
    // The blink setting matters here: attribute 88h is colour 8 on 0 with blink enabled, so it is
    // read, but 8 on 8 with blink disabled, so it is blank.
    kinds[column] = cell.foreground == cell.background ? CellKind::kBlank : KindOf(cell.character);
  }
  // Marks that are drawing become blanks; what stays is words and their
  // punctuation.
  for (std::size_t first = 0; first < columns;) {
    if (kinds[first] != CellKind::kMark) {
      ++first;
      continue;
    }
    std::size_t last = first;
    while (last < columns && kinds[last] == CellKind::kMark)
      ++last;
    if (!IsPunctuation(codes, kinds, first, last)) {
      // Blanking a run cannot alter a later verdict, since a cell that is no mark separates two
      // runs and only kWord neighbours count.
      for (std::size_t i = first; i < last; ++i)
        kinds[i] = CellKind::kBlank;
    }
    first = last;
  }
  std::string text;
  bool blank_pending = false;
  for (std::size_t column = 0; column < columns; ++column) {
    if (kinds[column] == CellKind::kBlank) {
      // Blanks before the first word leave nothing pending, and those after the last are never
      // written out, so the text needs no trimming.
      blank_pending = !text.empty();
      continue;
    }
    if (text.empty())
      first_attribute = row_cells[2 * column + 1];
    if (blank_pending)
      text += ' ';
    blank_pending = false;
    AppendUtf8(text, Cp437ToUnicode(codes[column]));
  }
  return text;
}

std::vector<ScreenLine> ScreenLines(std::span<const std::uint8_t> cells, AttributeBlink blink,
                                    const std::array<bool, kScreenTextCells>* left_out) {
  std::vector<ScreenLine> lines;
  constexpr std::size_t kRowBytes = 2 * kScreenTextColumns;
  std::array<std::uint8_t, kRowBytes> row_cells{};
  // Stops at the last complete row: 170 bytes give row 0 only.
  for (int row = 0; row < kScreenTextRows && (row + 1) * kRowBytes <= cells.size(); ++row) {
    for (std::size_t i = 0; i < kRowBytes; ++i)
      row_cells[i] = cells[row * kRowBytes + i];
    if (left_out != nullptr) {
      for (int column = 0; column < kScreenTextColumns; ++column) {
        // Only the character byte changes; as a blank, the cell cannot supply the line's attribute
        // either.
        if ((*left_out)[static_cast<std::size_t>(row * kScreenTextColumns + column)])
          row_cells[2 * static_cast<std::size_t>(column)] = ' ';
      }
    }
    std::uint8_t attribute = 0;
    std::string text = RowText(row_cells, blink, attribute);
    if (!text.empty())
      lines.push_back({row, attribute, std::move(text)});
  }
  return lines;
}

}  // namespace vel3::machine
