#include "platform/block_file.h"

#include <algorithm>
#include <array>

#include "platform/current_machine.h"
#include "platform/io_result.h"
#include "platform/move_bytes.h"
#include "platform/open_files.h"

namespace vel3::platform {
namespace {

// Reads up to count bytes and gives how many came; an error becomes the
// pending result.
std::uint16_t ReadAvailable(BlockFile& f, std::uint8_t* destination, std::uint16_t count) {
  if (f.state != FileState::kOpen) {
    SetIoResult(kIoFileNotOpen, f.name.text(), IoOperation::kRead);
    return 0;
  }
  std::uint16_t bytes_read = 0;
  const machine::DosError error =
      CurrentMachine().dos_read(f.handle, destination, count, bytes_read);
  SetIoResult(static_cast<std::uint16_t>(error), f.name.text(), IoOperation::kRead);
  return bytes_read;
}

void NoteShortRead(BlockFile& f, std::uint32_t bytes_read, std::uint16_t n) {
  if (bytes_read < n)
    SetIoResult(kIoShortBlockRead, f.name.text(), IoOperation::kRead);
}

}  // namespace

void OpenBlock(BlockFile& f, Str255 name) {
  f.record_size = 1;
  // Read access only: asking for write access as well would refuse a content
  // file marked read-only, and the viewer would show a blank page for a file
  // it can perfectly well read.
  BindAndOpen(f, name);
}

void ReadBlock(BlockFile& f, void* destination, std::uint16_t n) {
  if (IoResultPending())
    return;
  const std::uint16_t bytes_read = ReadAvailable(f, static_cast<std::uint8_t*>(destination), n);
  NoteShortRead(f, bytes_read, n);
}

void ReadBlock(BlockFile& f, VideoPointer destination, std::uint16_t n) {
  if (IoResultPending())
    return;
  // DOS reads into host memory; the bytes go on to video memory a chunk at a
  // time, as they arrive.
  std::array<std::uint8_t, 512> chunk;
  std::uint32_t done = 0;
  while (done < n && !IoResultPending()) {
    const auto wanted = static_cast<std::uint16_t>(std::min<std::uint32_t>(chunk.size(), n - done));
    const std::uint16_t bytes_read = ReadAvailable(f, chunk.data(), wanted);
    MoveBytes(chunk.data(), destination + done, bytes_read);
    done += bytes_read;
    if (bytes_read < wanted)
      break;
  }
  NoteShortRead(f, done, n);
}

bool BlockEof(BlockFile& f) {
  if (IoResultPending())
    return true;
  if (f.state != FileState::kOpen) {
    SetIoResult(kIoFileNotOpen, f.name.text(), IoOperation::kRead);
    return true;
  }
  machine::Machine& machine = CurrentMachine();
  std::uint32_t position = 0;
  std::uint32_t size = 0;
  machine::DosError error = machine.dos_file_position(f.handle, position);
  if (error == machine::DosError::kNone)
    error = machine.dos_file_size(f.handle, size);
  if (error != machine::DosError::kNone) {
    SetIoResult(static_cast<std::uint16_t>(error), f.name.text(), IoOperation::kRead);
    return true;
  }
  return position >= size;
}

void CloseBlock(BlockFile& f) {
  CloseBound(f);
}

}  // namespace vel3::platform
