#pragma once

// `vel3-pack export`: every entry of an issue folder as a file of its own,
// plain UTF-8 text (KEY-N.txt) and ANSI art with a SAUCE record (KEY-N.ans).
// With ANSI art it also writes an issue.toml naming those files, so that
// `vel3-pack build` on the export gives the same content files again.

#include <filesystem>
#include <string>

#include "tools/pack/finding.h"
#include "tools/pack/issue_contents.h"

namespace vel3::tools {

struct ExportFormats {
  bool text = false;
  bool ansi = false;
};

// Writes OUT whole, replacing an earlier export (a folder holding the first
// entry's file) and nothing else; OUT stays as it was on failure. `date` is
// the SAUCE date, CCYYMMDD. Returns whether it wrote OUT and how many entries.
MadeFolder ExportIssue(const std::filesystem::path& folder, const std::filesystem::path& out,
                       ExportFormats formats, const std::string& date, Findings& findings);

// Today's date as SAUCE writes it (CCYYMMDD), or that of SOURCE_DATE_EPOCH
// when it is set, so that an export can be made again byte for byte.
std::string SauceDateToday();

}  // namespace vel3::tools
