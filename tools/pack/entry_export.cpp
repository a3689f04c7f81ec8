#include "tools/pack/entry_export.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "machine/ansi_pen.h"
#include "machine/cp437.h"
#include "tools/importers/ansi_art.h"

namespace vel3::tools {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kEndOfText = '\x1A';

constexpr std::size_t kSauceCommentBytes = kSauceCommentLineBytes;
constexpr std::size_t kSauceTitleBytes = 35;
constexpr std::size_t kSauceAuthorBytes = 20;
constexpr std::size_t kSauceGroupBytes = 20;
constexpr std::uint8_t kSauceCharacterData = 1;
constexpr std::uint8_t kSauceAnsiFile = 1;
// Letter spacing 9 dots (bits 1-2 = 10b) and the legacy aspect ratio of a
// 4:3 monitor (bits 3-4 = 01b); bit 0 clear, since bit 7 blinks.
constexpr std::uint8_t kSauceFlags = 0x04 | 0x08;
constexpr std::string_view kSauceFont = "IBM VGA";

bool IsTerminalControl(std::uint8_t code) {
  return code == '\t' || code == '\n' || code == '\r' || code == 0x1A || code == 0x1B;
}

std::uint8_t CellCharacter(const TextArtRow& row, int cell) {
  return row[static_cast<std::size_t>(2 * cell)];
}
std::uint8_t CellAttribute(const TextArtRow& row, int cell) {
  return row[static_cast<std::size_t>(2 * cell + 1)];
}

// Cells from here on that the importer fills by itself need not be written.
int WrittenCells(const TextArtRow& row, bool last_row) {
  int cells = kRowCells;
  while (cells > 0 && CellCharacter(row, cells - 1) == kBlankCharacter &&
         CellAttribute(row, cells - 1) == kAnsiBlankAttribute) {
    --cells;
  }
  // The importer makes only the rows something is written into.
  return last_row ? std::max(cells, 1) : cells;
}

void AppendField(std::string& bytes, std::string_view text, std::size_t width) {
  const std::string_view kept = text.substr(0, std::min(text.size(), width));
  bytes += kept;
  bytes.append(width - kept.size(), ' ');
}

void AppendWord(std::string& bytes, std::uint32_t value, int byte_count) {
  for (int byte = 0; byte < byte_count; ++byte)
    bytes += static_cast<char>((value >> (8 * byte)) & 0xFF);
}

// The comment block ("COMNT", 64 bytes a line) and the record itself.
std::string SauceBytes(const IssueEntry& entry, std::string_view date, std::size_t art_bytes) {
  std::vector<std::string> comments;
  for (std::size_t at = 0; at < entry.description.size(); at += kSauceCommentBytes)
    comments.push_back(entry.description.substr(at, kSauceCommentBytes));

  std::string bytes;
  if (!comments.empty()) {
    bytes += "COMNT";
    for (const std::string& line : comments)
      AppendField(bytes, line, kSauceCommentBytes);
  }
  const std::size_t record_start = bytes.size();
  bytes += "SAUCE00";
  AppendField(bytes, entry.title, kSauceTitleBytes);
  AppendField(bytes, entry.author, kSauceAuthorBytes);
  AppendField(bytes, "", kSauceGroupBytes);
  AppendField(bytes, date, 8);
  AppendWord(bytes, static_cast<std::uint32_t>(art_bytes), 4);
  bytes += static_cast<char>(kSauceCharacterData);
  bytes += static_cast<char>(kSauceAnsiFile);
  AppendWord(bytes, kRowCells, 2);
  AppendWord(bytes, static_cast<std::uint32_t>(entry.rows.size()), 2);
  AppendWord(bytes, 0, 4);
  bytes += static_cast<char>(comments.size());
  bytes += static_cast<char>(kSauceFlags);
  bytes += kSauceFont;
  bytes.append(kSauceRecordBytes - (bytes.size() - record_start), '\0');
  return bytes;
}

}  // namespace

std::string PlainTextOf(std::span<const TextArtRow> rows) {
  std::string text;
  for (const TextArtRow& row : rows) {
    int cells = kRowCells;
    while (cells > 0 && CellCharacter(row, cells - 1) == kBlankCharacter)
      --cells;
    for (int cell = 0; cell < cells; ++cell)
      machine::AppendUtf8(text, machine::Cp437ToUnicode(CellCharacter(row, cell)));
    text += '\n';
  }
  return text;
}

AnsiExport AnsiArtOf(const IssueEntry& entry, std::string_view date) {
  AnsiExport out;
  std::string& bytes = out.bytes;
  // From a known pen: the importer starts in light grey on black.
  std::uint8_t pen = kAnsiBlankAttribute;
  bytes += std::string(1, kEscape) + "[0m";
  // A row written to its last column has already moved the cursor to the
  // next one, as under ANSI.SYS; a CR LF after it would leave an empty row.
  int previous_cells = 0;
  for (std::size_t row_index = 0; row_index < entry.rows.size(); ++row_index) {
    const TextArtRow& row = entry.rows[row_index];
    if (row_index > 0 && previous_cells < kRowCells)
      bytes += "\r\n";
    const int cells = WrittenCells(row, row_index + 1 == entry.rows.size());
    previous_cells = cells;
    for (int cell = 0; cell < cells; ++cell) {
      const std::uint8_t attribute = CellAttribute(row, cell);
      std::uint8_t character = CellCharacter(row, cell);
      machine::AppendAnsiPenChange(pen, attribute, bytes);
      pen = attribute;
      if (IsTerminalControl(character)) {
        out.lost_cells.push_back("row " + std::to_string(row_index + 1) + ", column " +
                                 std::to_string(cell + 1) + ": character " +
                                 std::to_string(character) +
                                 " is a control to ANSI art and is written as a blank");
        character = kBlankCharacter;
      }
      bytes += static_cast<char>(character);
    }
  }
  bytes += std::string(1, kEscape) + "[0m";
  const std::size_t art_bytes = bytes.size();
  bytes += kEndOfText;
  // The source's own record, as it was, when it describes ANSI art.
  const bool own_record = entry.sauce && entry.sauce->data_type == kSauceCharacterData &&
                          entry.sauce->file_type == kSauceAnsiFile;
  bytes += own_record ? entry.sauce->bytes : SauceBytes(entry, date, art_bytes);
  return out;
}

}  // namespace vel3::tools
