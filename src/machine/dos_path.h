#pragma once

// How DOS names find host files: the DOS current directory is a host folder,
// drive C: is a host folder only when one is configured, and every name is
// matched without regard to case, one path component at a time, as a DOS
// file system matches its upper-case names.

#include <filesystem>
#include <optional>
#include <string_view>

#include "machine/machine.h"

namespace vel3::machine {

struct DosDrives {
  std::filesystem::path current_directory;
  std::optional<std::filesystem::path> drive_c;
};

// Finds the host file or folder that `dos_path` names. Gives kFileNotFound
// when only the last component is missing, and kPathNotFound when a folder on
// the way is missing or the name cannot be reached: a drive without a host
// folder, a path from the root of the current drive (which has none), ".."
// or anything else that would lead out of the mapped folder.
DosError ResolveDosPath(std::string_view dos_path, const DosDrives& drives,
                        std::filesystem::path& host_path);

}  // namespace vel3::machine
