#pragma once

// The DOS handles the file services hold open. DOS closes a program's files
// when it ends; the end of a run does the same through `CloseAllOpenFiles`.

#include <string_view>

#include "machine/machine.h"

namespace vel3::platform {

// Opens an existing file for reading only.
machine::DosError OpenFileForReading(std::string_view name, machine::FileHandle& handle);
machine::DosError CloseFile(machine::FileHandle handle);
void CloseAllOpenFiles();

}  // namespace vel3::platform
