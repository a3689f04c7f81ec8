#include "tools/pack/issue_title.h"

#include <toml++/toml.h>

#include <cstdio>

#include "tools/pack/issue_folder.h"

namespace vel3::tools {
namespace {

// A few lines; the bound keeps a stray large file from being read.
constexpr std::size_t kMostTitleFileBytes = 64 * 1024;

}  // namespace

std::string TomlString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string IssueTitleFile(std::string_view title) {
  return "# Written by vel3-pack build from issue.toml, for vel3-pack site: the issue's name.\n"
         "title = " +
         TomlString(title) + "\n";
}

std::optional<std::string> ReadIssueTitle(const std::filesystem::path& issue_folder) {
  const frontends::BoundedRead read =
      ReadIssueFile(issue_folder / kIssueTitleFileName, kMostTitleFileBytes);
  if (!read.bytes)
    return std::nullopt;
  try {
    const toml::table parsed = toml::parse(*read.bytes);
    return parsed["title"].value<std::string>();
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
}

}  // namespace vel3::tools
