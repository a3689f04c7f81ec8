/*
 * Tracks the open DOS handles in a table so that the end of a run can close what is left. Opening
 * adds a handle and closing removes it.
 */
#include "platform/open_files.h"

#include <array>
#include <cstddef>

#include "platform/current_machine.h"

namespace vel3::platform {
namespace {

// More than DOS ever gives one program, so the machine's own limit (error 4)
// is the one a program meets.
constexpr std::size_t kMaxOpenFiles = 64;

struct OpenFileTable {
  std::array<machine::FileHandle, kMaxOpenFiles> handles{};
  std::size_t count = 0;
};

OpenFileTable open_files;

void Forget(machine::FileHandle handle) {
  for (std::size_t i = 0; i < open_files.count; ++i) {
    if (open_files.handles[i] == handle) {
      // The last handle fills the gap, so order is not kept: removing 5 from 5, 6, 7 leaves 7, 6.
      open_files.handles[i] = open_files.handles[--open_files.count];
      return;
    }
  }
}

}  // namespace

machine::DosError OpenFileForReading(std::string_view name, machine::FileHandle& handle) {
  const machine::DosError error =
      CurrentMachine().dos_open(name, machine::OpenMode::kReadOnly, handle);
  if (error != machine::DosError::kNone)
    return error;
  if (open_files.count == kMaxOpenFiles) {
    // A handle that is not in the table would be missed by CloseAllOpenFiles, so the open is
    // undone.
    CurrentMachine().dos_close(handle);
    return machine::DosError::kTooManyOpenFiles;
  }
  open_files.handles[open_files.count++] = handle;
  return machine::DosError::kNone;
}

machine::DosError CloseFile(machine::FileHandle handle) {
  // Dropped from the table whatever dos_close returns, so the loop in CloseAllOpenFiles shrinks
  // the table each time and ends.
  Forget(handle);
  return CurrentMachine().dos_close(handle);
}

void CloseAllOpenFiles() {
  while (open_files.count > 0)
    CloseFile(open_files.handles[open_files.count - 1]);
}

}  // namespace vel3::platform
