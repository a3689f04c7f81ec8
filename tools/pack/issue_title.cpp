/*
 * Writes an issue's title as a one-key TOML table and reads such a table back, for the build and
 * the site to share.
 */
#include "tools/pack/issue_title.h"

#include <toml++/toml.h>

#include "tools/pack/issue_folder.h"
#include "tools/pack/quoted_string.h"

namespace vel3::tools {
namespace {

// A few lines; the bound keeps a stray large file from being read.
constexpr std::size_t kMostTitleFileBytes = 64 * 1024;

}  // namespace

std::string IssueTitleFile(std::string_view title) {
  return "# Written by vel3-pack build from issue.toml, for vel3-pack site: the issue's name.\n"
         "title = " +
         QuotedString(title) + "\n";
}

std::optional<std::string> ReadIssueTitle(const std::filesystem::path& issue_folder) {
  const output::BoundedRead read =
      ReadIssueFile(issue_folder / kIssueTitleFileName, kMostTitleFileBytes);
  if (!read.bytes)
    return std::nullopt;
  try {
    const toml::table parsed = toml::parse(*read.bytes);
    // Gives nullopt as well when the key is absent or its value is not a string, so callers see
    // one result for every kind of unusable file.
    return parsed["title"].value<std::string>();
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
}

}  // namespace vel3::tools
