#pragma once

// `vel3-pack check`: an issue folder as the reader will see it. Every finding
// names the file, and the section and entry it belongs to.

#include <filesystem>

#include "tools/pack/finding.h"

namespace vel3::tools {

// Checks the index (CR LF line ends, no 1Ah before its end, the text and
// length of every entry the lists offer, LoadSection and LoadEntry, run on the
// emulated machine, finding the same entries) and every content file (found
// as DOS finds it, a whole number of rows, at least as many as the index
// states).
void CheckIssue(const std::filesystem::path& folder, Findings& findings);

}  // namespace vel3::tools
