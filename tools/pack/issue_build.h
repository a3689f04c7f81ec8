#pragma once

// `vel3-pack build`: the issue of a source folder (its issue.toml and the
// sources it names) packed into the folder the reader reads.

#include <filesystem>

#include "tools/pack/finding.h"

namespace vel3::tools {

// Reads SOURCE/issue.toml, converts every entry's source and writes OUT/Vel3.Dat
// and one content file per entry. OUT is replaced whole, and only when
// everything succeeded; otherwise it stays as it was. Returns whether the
// build succeeded; what it found (errors and warnings) goes into findings.
bool BuildIssue(const std::filesystem::path& source_folder, const std::filesystem::path& out_folder,
                Findings& findings);

}  // namespace vel3::tools
