/*
 * Pairs a content file with the SAUCE record kept beside it: the record's name is made from the
 * content file's, a bounded read fetches the bytes, and the record is accepted when the split
 * leaves no other content.
 */
#include "tools/pack/entry_sauce.h"

#include <span>

#include "machine/cp437.h"
#include "tools/pack/issue_folder.h"

namespace vel3::tools {
namespace {

// A record and a comment block of 255 lines.
constexpr std::size_t kMostSauceBytes = kSauceRecordBytes + 5 + 255 * kSauceCommentLineBytes;

std::string UnicodeOf(std::string_view cp437) {
  std::string text;
  for (const char byte : cp437) {
    // A char may be signed; without the cast, codes from 80h up could be negative and would pass
    // for ASCII below.
    const auto code = static_cast<std::uint8_t>(byte);
    if (code < 0x80)
      text += byte;
    else
      machine::AppendUtf8(text, machine::Cp437ToUnicode(code));
  }
  return text;
}

}  // namespace

std::string SauceFileNameOf(std::string_view content_file_name) {
  // Without a dot, rfind gives npos and substr keeps the whole name, so "Urdo" gives "Urdo.Sau".
  const std::size_t dot = content_file_name.rfind('.');
  return std::string(content_file_name.substr(0, dot)) + ".Sau";
}

EntrySauce ReadEntrySauce(const std::filesystem::path& folder, std::string_view content_file_name) {
  const std::string name = SauceFileNameOf(content_file_name);
  const std::optional<std::filesystem::path> path = FindIssueFile(folder, name);
  if (!path)
    return {};
  const output::BoundedRead read = ReadIssueFile(*path, kMostSauceBytes);
  if (!read.bytes)
    return {std::nullopt, "it cannot be read (" + read.fault + ")"};
  const std::string& bytes = *read.bytes;
  const SauceSplit split =
      SplitSauce(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // Leftover content refuses the file even when it ends in a valid record.
  if (!split.record || !split.content.empty())
    return {std::nullopt, "it is not a SAUCE record with its comments alone"};
  return {split.record, ""};
}

std::vector<std::string> SauceLines(const SauceRecord& record, std::string_view indent) {
  std::vector<std::string> lines;
  for (const auto& [field, value] : SauceFields(record))
    lines.push_back(std::string(indent) + "SAUCE " + field + ": " + UnicodeOf(value));
  return lines;
}

}  // namespace vel3::tools
