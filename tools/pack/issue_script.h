#pragma once

// issue-files.js, the issue's files for the web reader in a script: the page
// loads it with a <script> element, which a page opened from a disk may do
// where it may fetch nothing. It calls
//   vel3IssueFiles({"Vel3.Dat": "BASE64", "Tarq1.Bin": "BASE64", ...});
// with the index and every content file the issue's entries have, under
// their names in the folder, and site.toml with the name the page's tab
// takes.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/issue_contents.h"

namespace vel3::tools {

inline constexpr std::string_view kIssueScriptName = "issue-files.js";

std::string Base64(std::string_view bytes);

// Throws std::runtime_error naming a file that cannot be read.
std::string IssueScript(const std::filesystem::path& folder, const std::vector<IssueEntry>& entries,
                        std::string_view title);

}  // namespace vel3::tools
