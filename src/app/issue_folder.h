#pragma once

// Which issue vel3 reads when no folder is given.

#include <filesystem>

namespace vel3::app {

// The current folder when it holds the index (Vel3.Dat, matched as DOS
// matches names); otherwise the issue installed with `executable`, when there
// is one; otherwise the current folder still, where the program reports the
// missing index itself. `executable` may be empty when it is not known.
std::filesystem::path DefaultIssueFolder(const std::filesystem::path& current,
                                         const std::filesystem::path& executable);

// The running vel3 executable, or an empty path when it cannot be found.
std::filesystem::path RunningExecutable();

}  // namespace vel3::app
