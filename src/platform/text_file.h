#pragma once

// Text files, read only. Lines end with CR LF or CR alone (a lone LF is text);
// a Ctrl-Z (1Ah) ends the file. While an I/O result is pending, `ReadLine`
// leaves its string empty, `ReadInteger` gives 0, `SkipLine` does nothing and
// `TextEof` gives true; none of them reads anything.

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/machine.h"
#include "platform/file_state.h"
#include "platform/str.h"

namespace vel3::platform {

struct TextFile {
  static constexpr std::size_t kBufferBytes = 128;

  Str<79> name;
  FileState state = FileState::kClosed;
  machine::FileHandle handle = 0;
  // The read buffer holds bytes [position, end) not yet read.
  std::array<std::uint8_t, kBufferBytes> buffer{};
  std::uint8_t position = 0;
  std::uint8_t end = 0;
};

// Binds name to f and opens the existing file for reading; a failure stores
// the system's error number in the pending I/O result.
void OpenText(TextFile& f, Str255 name);

// Reads one line, keeping at most capacity characters, then passes the rest of
// the line and its end as `SkipLine` does.
std::uint8_t ReadLineBytes(TextFile& f, std::uint8_t* destination, std::uint8_t capacity);
template <std::size_t N>
void ReadLine(TextFile& f, Str<N>& s, std::size_t capacity = N) {
  s.set_length(ReadLineBytes(f, s.bytes(), static_cast<std::uint8_t>(capacity < N ? capacity : N)));
}

// Passes blanks and line ends (bytes up to 20h), reads a token of at most 32
// bytes above 20h and gives its value; an empty token (the file has ended)
// gives 0; a token that is not a number gives 0 and I/O result 106. Stays on
// the token's line.
std::int32_t ReadInteger(TextFile& f);

// Passes bytes up to and including the next CR, and one LF right after it; a
// Ctrl-Z stops this and stays unread.
void SkipLine(TextFile& f);

// True when no byte is left or the next byte is Ctrl-Z.
bool TextEof(TextFile& f);

void CloseText(TextFile& f);

}  // namespace vel3::platform
