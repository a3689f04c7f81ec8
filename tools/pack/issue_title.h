#pragma once

// What `vel3-pack build` leaves in the issue folder for the issue's web site
// beside the index and the content files: the issue's name, which the
// manifest holds and the index does not (every entry's credits are in the
// index as the manifest and the SAUCE records give them). The reader never
// opens the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vel3::tools {

inline constexpr std::string_view kIssueTitleFileName = "site.toml";

// The file's text: a TOML table with the title.
std::string IssueTitleFile(std::string_view title);

// The title the issue folder's file gives, if it has one that reads.
std::optional<std::string> ReadIssueTitle(const std::filesystem::path& issue_folder);

}  // namespace vel3::tools
