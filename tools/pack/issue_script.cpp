/*
 * Packs an issue's index, content files and title into one JavaScript call, with each file's bytes
 * as base64 text so that binary data can stand in a string literal.
 */
#include "tools/pack/issue_script.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "tools/pack/index_file.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/issue_title.h"
#include "tools/pack/quoted_string.h"

namespace vel3::tools {

std::string Base64(std::string_view bytes) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t taken = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t index = 0; index < 3; ++index) {
      // Through unsigned char, since a negative char would sign-extend and overwrite the bytes
      // already in the group.
      const auto byte = index < taken ? static_cast<unsigned char>(bytes[at + index]) : 0U;
      group = (group << 8) | byte;
    }
    for (std::size_t digit = 0; digit < 4; ++digit) {
      // One more digit than bytes taken, then padding: "Hi" makes the group 0x486900, digits 18, 6
      // and 36, hence "SGk=".
      text += digit <= taken ? kDigits[(group >> (18 - 6 * digit)) & 0x3F] : '=';
    }
  }
  return text;
}

std::string IssueScript(const std::filesystem::path& folder, const std::vector<IssueEntry>& entries,
                        std::string_view title) {
  std::vector<std::string> names{std::string(kIndexName)};
  for (const IssueEntry& entry : entries)
    names.push_back(entry.file_name);
  std::string script =
      "// The issue's files for the reader beside it, written by vel3-pack site.\n"
      "vel3IssueFiles({\n";
  for (const std::string& name : names) {
    const std::optional<std::filesystem::path> path = FindIssueFile(folder, name);
    if (!path)
      continue;  // an entry without its content file shows an empty page
    // Content files longer than the viewer shows are carried whole, as
    // the reader on a disk would find them.
    const output::BoundedRead read = ReadIssueFile(*path, kMostIndexBytes);
    // An absent file is skipped, but one found and unreadable ends the whole script.
    if (!read.bytes)
      throw std::runtime_error("cannot read " + path->string() + ": " + read.fault);
    script += "\"" + path->filename().string() + "\": \"" + Base64(*read.bytes) + "\",\n";
  }
  // Made from the caller's title, not read from the folder, so a title chosen for the site wins.
  // JavaScript allows the comma after the last property.
  script += QuotedString(kIssueTitleFileName) + ": \"" + Base64(IssueTitleFile(title)) + "\",\n";
  return script + "});\n";
}

}  // namespace vel3::tools
