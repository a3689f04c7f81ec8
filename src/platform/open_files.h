#pragma once

// The DOS handles the file services hold open, and the opening and closing
// that text and block files share. DOS closes a program's files when it ends;
// the end of a run does the same through `CloseAllOpenFiles`.

#include <string_view>

#include "machine/machine.h"
#include "platform/file_state.h"
#include "platform/io_result.h"
#include "platform/str.h"

namespace vel3::platform {

// Opens an existing file for reading only.
machine::DosError OpenFileForReading(std::string_view name, machine::FileHandle& handle);
machine::DosError CloseFile(machine::FileHandle handle);
void CloseAllOpenFiles();

// Binds name to f and opens the file for reading; a failure becomes the
// pending I/O result and leaves f closed.
template <class File>
void BindAndOpen(File& f, Str255 name) {
  f.name = name;
  f.state = FileState::kClosed;
  const machine::DosError error = OpenFileForReading(f.name.text(), f.handle);
  if (error != machine::DosError::kNone) {
    SetIoResult(static_cast<std::uint16_t>(error), f.name.text(), IoOperation::kOpen);
    return;
  }
  f.state = FileState::kOpen;
}

// Closing a file that is not open is error 103.
template <class File>
void CloseBound(File& f) {
  if (f.state != FileState::kOpen) {
    SetIoResult(kIoFileNotOpen, f.name.text(), IoOperation::kClose);
    return;
  }
  f.state = FileState::kClosed;
  SetIoResult(static_cast<std::uint16_t>(CloseFile(f.handle)), f.name.text(), IoOperation::kClose);
}

}  // namespace vel3::platform
