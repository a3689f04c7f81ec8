#include "app/issue_folder.h"

#include <system_error>

#include "machine/dos_path.h"

namespace vel3::app {
namespace {

namespace fs = std::filesystem;

bool HoldsIndex(const fs::path& folder) {
  fs::path index;
  return machine::ResolveDosPath("VEL3.DAT", {.current_directory = folder, .drive_c = std::nullopt},
                                 index) == machine::DosError::kNone &&
         fs::is_regular_file(index);
}

}  // namespace

fs::path DefaultIssueFolder(const fs::path& current, const fs::path& executable) {
  if (HoldsIndex(current) || executable.empty())
    return current;
  // The install rules put the issue at this path relative to the folder of
  // the executable, whatever the prefix.
  const fs::path installed = (executable.parent_path() / VEL3_INSTALLED_ISSUE).lexically_normal();
  return HoldsIndex(installed) ? installed : current;
}

fs::path RunningExecutable() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable;
}

}  // namespace vel3::app
