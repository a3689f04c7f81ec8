// The ANSI, XBin, binary text and SAUCE import on arbitrary files.
//
// What must hold: SplitSauce gives a leading part of the file, and a record's
// texts fit their fields (title 35, author and group 20, comment lines 64);
// ImportArt of ANSI gives at most 4096 rows or fails with an error that names the
// file and a line of it, or, for a SAUCE width it refuses, no line; a file of plain bytes (no
// escape, no 1Ah, no SAUCE) that stays within 4096 rows always imports. The record's bytes are the
// file's tail. Every compatibility finding points at bytes of the file, with
// a cell exactly when it has a line. ImportArt of XBin and of binary
// text gives at most 4096 rows or fails with an error that names the file and no
// place in it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_machine.h"
#include "tools/importers/ansi_compat.h"
#include "tools/importers/art_import.h"
#include "tools/importers/sauce.h"
#include "tools/textart/text_art.h"

namespace {

using vel3::fuzz::Require;

const std::string kName = "fuzzed.ans";
constexpr auto kMostRows = static_cast<std::size_t>(vel3::tools::kMostArtRows);

void CheckSauce(std::span<const std::uint8_t> bytes) {
  const vel3::tools::SauceSplit split = vel3::tools::SplitSauce(bytes);
  Require(split.content.data() == bytes.data() && split.content.size() <= bytes.size(),
          "the art is not a leading part of the file");
  if (!split.record) {
    Require(split.content.size() == bytes.size(), "a file without a record lost bytes");
    return;
  }
  const vel3::tools::SauceRecord& record = *split.record;
  Require(bytes.size() >= 128, "a record in fewer than 128 bytes");
  Require(record.title.size() <= 35 && record.author.size() <= 20 && record.group.size() <= 20,
          "a record text is longer than its field");
  Require(record.comments.size() <= bytes[bytes.size() - 128 + 104],
          "more comment lines than counted");
  for (const std::string& comment : record.comments)
    Require(comment.size() <= 64, "a comment line is longer than 64");
  const std::size_t block = record.comments.empty() ? 0 : 5 + 64 * record.comments.size();
  Require(split.content.size() == bytes.size() - 128 - block, "the art does not end at the record");
  Require(record.bytes.size() == 128 + block &&
              std::equal(record.bytes.begin(), record.bytes.end(), bytes.end() - 128 - block,
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }),
          "the record's bytes are not the file's tail");
}

void CheckCompat(std::span<const std::uint8_t> bytes) {
  try {
    for (const vel3::tools::CompatFinding& finding :
         vel3::tools::FindCompatDifferences(bytes, kName)) {
      Require(finding.offset + finding.count <= bytes.size(), "a finding points past the file");
      Require((finding.row > 0) == (finding.line > 0), "a finding's cell and line disagree");
    }
  } catch (const vel3::tools::TextArtError& error) {
    Require(error.file() == kName, "the compatibility check's error names another file");
  }
}

void CheckCellImport(std::span<const std::uint8_t> bytes, vel3::tools::ArtFormat format) {
  try {
    const vel3::tools::ImportedArt art = vel3::tools::ImportArt(
        bytes, kName, format,
        {.wide = vel3::tools::WideArt::kCrop, .own = vel3::tools::OwnLook::kApproximate});
    Require(art.rows.size() <= kMostRows, "more than 4096 rows of cells");
  } catch (const vel3::tools::TextArtError& error) {
    Require(error.file() == kName, "a cell format's error names another file");
    Require(error.line() == 0 && error.column() == 0, "a cell format's error has a place");
  }
}

int LinesOf(std::span<const std::uint8_t> bytes) {
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

// A scene-art source as vel3-pack reads it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  vel3::fuzz::FuzzInputsUpTo(vel3::tools::kMostSourceBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  CheckSauce(bytes);
  CheckCompat(bytes);
  CheckCellImport(bytes, vel3::tools::ArtFormat::kXBin);
  CheckCellImport(bytes, vel3::tools::ArtFormat::kBinaryText);

  const bool plain = std::none_of(bytes.begin(), bytes.end(),
                                  [](std::uint8_t b) { return b == 0x1B || b == 0x1A; }) &&
                     !vel3::tools::SplitSauce(bytes).record && size < 80 * kMostRows / 2 &&
                     LinesOf(bytes) < static_cast<int>(kMostRows) / 2;
  try {
    const vel3::tools::ImportedArt art =
        vel3::tools::ImportArt(bytes, kName, vel3::tools::ArtFormat::kAnsi);
    Require(art.rows.size() <= kMostRows, "more than 4096 rows");
    for (const vel3::tools::TextArtRow& row : art.rows)
      Require(row.size() == vel3::tools::kRowBytes, "a row is not 160 bytes");
  } catch (const vel3::tools::TextArtError& error) {
    Require(!plain, [&] { return "plain bytes failed: " + std::string(error.what()); });
    Require(error.file() == kName, "the error names another file");
    if (error.line() == 0) {
      Require(vel3::tools::SplitSauce(bytes).record.has_value(),
              "an error without a place in a file without a SAUCE record");
      return 0;
    }
    Require(error.line() <= LinesOf(bytes), "the error's line is not one of the file");
    Require(error.column() >= 1, "the error has no column");
  }
  return 0;
}
