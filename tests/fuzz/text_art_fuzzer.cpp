// The text-art converter and the picture builder on arbitrary sources.
//
// What must hold: a source either converts to one row per line, or fails with
// an error that names the file and a line of the source; no attribute has the
// blink bit (backgrounds are 0-7); a plain source (printable ASCII, no colour
// codes) is its own characters in light grey with blanks behind; the picture of at most 100 rows
// has its header and the rows, and more rows are an error naming line 101.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_machine.h"
#include "tools/textart/text_art.h"

namespace {

using vel3::fuzz::Require;
using vel3::tools::kRowBytes;
using vel3::tools::TextArtError;

const std::string kName = "fuzzed.txt";

int LinesOf(std::string_view source) {
  if (source.empty())
    return 0;
  const int breaks = static_cast<int>(std::count(source.begin(), source.end(), '\n'));
  return source.back() == '\n' ? breaks : breaks + 1;
}

bool IsPlain(std::string_view source) {
  return std::all_of(source.begin(), source.end(), [](char c) {
    return c == '\n' || c == '\r' || (c >= 0x20 && c <= 0x7E && c != '|');
  });
}

void CheckPlainRows(std::string_view source, const std::vector<vel3::tools::TextArtRow>& rows) {
  std::size_t start = 0;
  for (const vel3::tools::TextArtRow& row : rows) {
    std::size_t end = source.find('\n', start);
    std::string_view line = source.substr(start, end == std::string_view::npos ? end : end - start);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    for (std::size_t cell = 0; cell < line.size(); ++cell) {
      Require(row[2 * cell] == static_cast<std::uint8_t>(line[cell]) && row[2 * cell + 1] == 0x07,
              "a plain character is not itself in light grey");
    }
    for (std::size_t cell = line.size(); cell < vel3::tools::kRowCells; ++cell) {
      Require(row[2 * cell] == vel3::tools::kBlankCharacter &&
                  row[2 * cell + 1] == vel3::tools::kBlankAttribute,
              "a cell the line does not reach is not blank");
    }
    start = end + 1;
  }
}

}  // namespace

// A text-art source as vel3-pack and vel3-textart read it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  vel3::fuzz::FuzzInputsUpTo(vel3::tools::kMostSourceBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::vector<vel3::tools::TextArtRow> rows;
  try {
    rows = vel3::tools::ConvertTextArt(source, kName);
  } catch (const TextArtError& error) {
    Require(error.file() == kName, "the error names another file");
    Require(error.line() >= 1 && error.line() <= LinesOf(source),
            "the error's line is not one of the source");
    Require(error.column() >= 1, "the error has no column");
    Require(std::string_view(error.what())
                .starts_with(kName + ":" + std::to_string(error.line()) + ":" +
                             std::to_string(error.column()) + ": "),
            "the error's text does not lead with its place");
    Require(!error.message().empty(), "the error says nothing");
    return 0;
  }
  Require(static_cast<int>(rows.size()) == LinesOf(source), "not one row per line");
  for (const vel3::tools::TextArtRow& row : rows) {
    Require(row.size() == kRowBytes, "a row is not 160 bytes");
    for (std::size_t cell = 0; cell < kRowBytes; cell += 2)
      Require((row[cell + 1] & 0x80) == 0, "an attribute blinks");
  }
  if (IsPlain(source))
    CheckPlainRows(source, rows);

  try {
    const vel3::tools::ScreenImageBytes image = vel3::tools::BuildScreenImage(rows, kName);
    Require(rows.size() <= vel3::tools::kScreenImageRows, "a picture of more than 100 rows");
    static constexpr std::uint8_t kHeader[] = {80, 0, 100, 0, 0x80, 0x3E};
    Require(std::equal(std::begin(kHeader), std::end(kHeader), image.begin()),
            "the picture's header");
    for (std::size_t r = 0; r < vel3::tools::kScreenImageRows; ++r) {
      const auto& expected = r < rows.size() ? rows[r] : vel3::tools::kBlankRow;
      Require(std::equal(expected.begin(), expected.end(),
                         image.begin() + vel3::tools::kScreenImageHeaderBytes + r * kRowBytes),
              [&] { return "picture row " + std::to_string(r + 1); });
    }
  } catch (const TextArtError& error) {
    Require(rows.size() > vel3::tools::kScreenImageRows, "a picture of 100 rows or fewer fails");
    Require(error.line() == 101,
            [&] { return "a picture too tall names line " + std::to_string(error.line()); });
  }
  return 0;
}
