// The article viewer on arbitrary content files, row counts and keys.
//
// Input: six header bytes, the keys, with flag 16 the title and the author,
// then the content file.
//   0  TotalRows, the row count from the index
//   1  the section key: low 3 bits 0-6 a key of ContentFileTable, 7 one it
//      does not list
//   2  the item number
//   3  flags: 1 no content file; 2 the file cut to whole rows; 4 the file
//      made of byte 5 whole rows that repeat the content bytes, with
//      (flag 8) the content's size mod 160 bytes of a partial row behind;
//      16 the title and the author from the input, each a length byte
//      (% 31) and its bytes, as the index gives them: any byte, line feeds,
//      backspaces and bells included, which the console writes by its rule
//   4  how many key bytes follow (byte % 17); an Esc is typed after them
//   5  the row count of flag 4
//
// What must hold: the viewer returns at the first Esc or Enter (exit 0), or
// the program ends with Ctrl-Break's 255, or with I/O error 100 exactly when
// a page reaches a partial row or begins at the end of the file; TopRow
// follows the scroll rules and stays in 0..max(0, TotalRows - 16); the page
// shows the file's rows from TopRow on.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/article_viewer.h"
#include "content/content_file_table.h"
#include "fuzz_machine.h"
#include "platform/video_memory.h"
#include "program_end_checks.h"
#include "tools/pack/issue_folder.h"

namespace {

using vel3::frontends::ScriptedKey;
using vel3::fuzz::Require;

constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kMostKeys = 16;
constexpr std::uint8_t kNoFile = 1;
constexpr std::uint8_t kWholeRows = 2;
constexpr std::uint8_t kRepeatedRows = 4;
constexpr std::uint8_t kPartialRow = 8;
constexpr std::uint8_t kTextsGiven = 16;
constexpr int kRow = vel3::content::kRowBytes;
constexpr int kPage = vel3::content::kPageRows;

ScriptedKey Stroke(std::uint8_t scan_code, std::uint8_t character) {
  ScriptedKey key;
  key.stroke = {scan_code, character};
  return key;
}

// One key byte: the scroll keys, the letters that share their codes, Esc,
// Enter, Ctrl-Break, any extended key and any character.
ScriptedKey KeyOf(std::uint8_t byte) {
  static constexpr std::array<std::uint8_t, 6> kScrollScans{0x48, 0x50, 0x49, 0x51, 0x47, 0x4F};
  static constexpr std::string_view kLetters = "HPIQGO";
  const int kind = byte % 16;
  const int high = byte >> 4;
  if (kind < 6)
    return Stroke(kScrollScans[kind], 0);
  if (kind == 6)
    return Stroke(0x23, static_cast<std::uint8_t>(kLetters[high % 6]));
  if (kind == 7)
    return Stroke(0x01, 27);
  if (kind == 8)
    return Stroke(0x1C, 13);
  if (kind == 9) {
    ScriptedKey key;
    key.kind = ScriptedKey::Kind::kCtrlBreak;
    return key;
  }
  if (kind == 10)
    return Stroke(static_cast<std::uint8_t>(high * 17), 0);
  return Stroke(0x1E, static_cast<std::uint8_t>(byte * 7));
}

// The code WaitKey gives for a keystroke.
std::uint8_t ViewKeyOf(const ScriptedKey& key) {
  if (key.stroke.character != 0)
    return key.stroke.character;
  return key.stroke.scan_code != 0 ? key.stroke.scan_code : 3;
}

// The scroll rules, on signed whole numbers.
int Scrolled(int t, int n, std::uint8_t key) {
  switch (key) {
    case 0x48:
      return t > 0 ? t - 1 : t;
    case 0x50:
      return t < n - kPage ? t + 1 : t;
    case 0x49:
      return t - kPage >= 1 ? t - kPage : 0;
    case 0x51:
      return t + 2 * kPage < n ? t + kPage : (n > kPage ? n - kPage : t);
    case 0x47:
      return t > 0 ? 0 : t;
    case 0x4F:
      return t < n && n > kPage ? n - kPage : t;
    default:
      return t;
  }
}

// The rows one page load reads into the screen, or -1 when one of its reads
// comes up short.
int RowsShown(std::size_t file_bytes, int top) {
  std::size_t at = 0;
  auto read = [&] {
    if (file_bytes - std::min(at, file_bytes) < static_cast<std::size_t>(kRow))
      return false;
    at += kRow;
    return true;
  };
  if (top > 0) {
    int skipped = 0;
    do {
      if (!read())
        return -1;
      ++skipped;
    } while (at < file_bytes && skipped != top);
  }
  int k = 0;
  do {
    if (!read())
      return -1;
    ++k;
  } while (at < file_bytes && k != kPage);
  return k;
}

// A length byte (up to 30, as the index keeps a title or an author) and
// that many bytes, taken from the front of input.
std::string_view TakeText(std::string_view& input) {
  if (input.empty())
    return {};
  const std::size_t length =
      std::min<std::size_t>(static_cast<std::uint8_t>(input[0]) % 31, input.size() - 1);
  const std::string_view text = input.substr(1, length);
  input.remove_prefix(1 + length);
  return text;
}

std::string ContentOf(std::string_view content, std::uint8_t flags, std::uint8_t rows) {
  std::string file(content);
  if (flags & kRepeatedRows) {
    const std::size_t partial = (flags & kPartialRow) ? content.size() % kRow : 0;
    file.assign(static_cast<std::size_t>(rows) * kRow + partial, '\0');
    for (std::size_t i = 0; i < file.size() && !content.empty(); ++i)
      file[i] = content[i % content.size()];
  } else if (flags & kWholeRows) {
    file.resize(file.size() / kRow * kRow);
  }
  return file;
}

}  // namespace

// The header bytes, a title, an author, the keys, and a content file as vel3-pack check
// reads it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  vel3::fuzz::FuzzInputsUpTo(vel3::tools::kMostContentFileBytes + 6 + 2 * 31 + 16, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes)
    return -1;
  const std::uint8_t total_rows = data[0];
  const std::uint8_t item = data[2];
  const std::uint8_t flags = data[3];
  const std::size_t key_count =
      std::min<std::size_t>(data[4] % (kMostKeys + 1), size - kHeaderBytes);
  std::string_view content(reinterpret_cast<const char*>(data) + kHeaderBytes + key_count,
                           size - kHeaderBytes - key_count);
  std::string_view title = "a title";
  std::string_view author = "an author";
  if (flags & kTextsGiven) {
    title = TakeText(content);
    author = TakeText(content);
  }

  const bool listed_key = (data[1] & 7) < vel3::content::kContentSections;
  const vel3::content::ContentFileRow* row =
      listed_key ? &vel3::content::ContentFileTable[data[1] & 7] : nullptr;
  const std::string section_key = row ? std::string(row->key) : std::string("art1");
  // Only a listed pair has a file; the fallback path's drive does not exist.
  const bool has_file = row && item >= 1 && item <= row->names.size() && !(flags & kNoFile);
  const std::string file = ContentOf(content, flags, data[5]);
  if (row && item >= 1 && item <= row->names.size()) {
    const std::string name(row->names[item - 1]);
    if (has_file) {
      vel3::fuzz::PutFile(name, file);
    } else {
      vel3::fuzz::RemoveFile(name);
    }
  }

  std::vector<ScriptedKey> keys;
  for (std::size_t i = 0; i < key_count; ++i)
    keys.push_back(KeyOf(data[kHeaderBytes + i]));
  keys.push_back(Stroke(0x01, 27));

  // What the keys should do: one page load at the start and one per key,
  // until the first Esc or Enter.
  int top = 0;
  int expected_exit = 0;
  int shown = has_file ? RowsShown(file.size(), 0) : 0;
  if (shown < 0)
    expected_exit = 100;
  for (const ScriptedKey& key : keys) {
    if (expected_exit != 0)
      break;
    if (key.kind == ScriptedKey::Kind::kCtrlBreak) {
      expected_exit = 255;
      break;
    }
    const std::uint8_t code = ViewKeyOf(key);
    top = Scrolled(top, total_rows, code);
    shown = has_file ? RowsShown(file.size(), top) : 0;
    if (shown < 0)
      expected_exit = 100;
    if (code == 27 || code == 13)
      break;
  }

  static std::array<std::uint8_t, kPage * kRow> page;
  static std::uint8_t top_row;
  const vel3::fuzz::FuzzOutcome outcome = vel3::fuzz::RunFuzzProgram(
      [&] {
        vel3::content::ViewArticle(total_rows, std::string_view(section_key), title, author, item);
        top_row = vel3::content::ViewerState.TopRow;
        for (std::size_t i = 0; i < page.size(); ++i)
          page[i] = vel3::platform::VideoMemory[8 * kRow + static_cast<std::uint32_t>(i)];
      },
      keys);

  vel3::fuzz::CheckProgramEnd(outcome, {expected_exit}, "the viewer");
  Require(vel3::content::ViewerState.TopRow <= std::max(0, total_rows - kPage),
          "TopRow left its range");
  if (expected_exit != 0)
    return 0;
  Require(top_row == top, [&] {
    return "TopRow " + std::to_string(top_row) + " where the rules give " + std::to_string(top);
  });
  for (int k = 0; k < shown; ++k) {
    const std::string_view shown_row(reinterpret_cast<const char*>(page.data()) + k * kRow, kRow);
    Require(
        shown_row == std::string_view(file).substr(static_cast<std::size_t>(top + k) * kRow, kRow),
        [&] {
          return "screen row " + std::to_string(9 + k) + " is not the file's row " +
                 std::to_string(top + k);
        });
  }
  return 0;
}
