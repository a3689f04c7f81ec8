#pragma once

// Files of raw bytes, record size 1, opened for reading.

#include <cstdint>

#include "machine/machine.h"
#include "platform/file_state.h"
#include "platform/str.h"
#include "platform/video_memory.h"

namespace vel3::platform {

struct BlockFile {
  Str<79> name;
  FileState state = FileState::kClosed;
  machine::FileHandle handle = 0;
  std::uint16_t record_size = 0;
};

// Binds name to f and opens the existing file with record size 1 for reading;
// a failure stores the system's error number in the pending I/O result.
void OpenBlock(BlockFile& f, Str255 name);

// Reads n bytes into the destination; if fewer remain, those are stored and
// the I/O result becomes 100. Nothing is read while a result is pending.
void ReadBlock(BlockFile& f, void* destination, std::uint16_t n);
void ReadBlock(BlockFile& f, VideoPointer destination, std::uint16_t n);

// True when the file position is at or past the end of the file (and while an
// I/O result is pending).
bool BlockEof(BlockFile& f);

void CloseBlock(BlockFile& f);

}  // namespace vel3::platform
