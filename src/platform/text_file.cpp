/*
 * Reads lines and integers from a file through a 128-byte buffer held in the `TextFile`. The
 * readers look at a byte with `PeekByte` and consume it with `TakeByte`, and `PeekByte` refills
 * the buffer when it runs out. A failed read looks like the end of the file to the loops and
 * leaves an I/O result pending, which makes later reads return at once.
 */
#include "platform/text_file.h"

#include "platform/current_machine.h"
#include "platform/io_result.h"
#include "platform/open_files.h"
#include "platform/strings.h"

namespace vel3::platform {
namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::uint8_t kBlank = 0x20;
constexpr int kEndOfFile = -1;
constexpr std::uint8_t kMaxTokenBytes = 32;

// Refills the buffer when it is used up; false at the end of the file or on an
// error, which becomes the pending result.
bool BufferHasBytes(TextFile& f) {
  // Buffered bytes are served before the state is checked, so opening and closing must both empty
  // the buffer.
  if (f.position < f.end)
    return true;
  if (f.state != FileState::kOpen) {
    SetIoResult(kIoFileNotOpen, f.name.text(), IoOperation::kRead);
    return false;
  }
  std::uint16_t bytes_read = 0;
  const machine::DosError error =
      CurrentMachine().dos_read(f.handle, f.buffer.data(), TextFile::kBufferBytes, bytes_read);
  if (error != machine::DosError::kNone) {
    SetIoResult(static_cast<std::uint16_t>(error), f.name.text(), IoOperation::kRead);
    return false;
  }
  f.position = 0;
  f.end = static_cast<std::uint8_t>(bytes_read);
  return bytes_read > 0;
}

// The next byte without taking it, or kEndOfFile.
int PeekByte(TextFile& f) {
  return BufferHasBytes(f) ? f.buffer[f.position] : kEndOfFile;
}

// Call this only after `PeekByte` has returned a byte; it does not check the buffer itself.
void TakeByte(TextFile& f) {
  ++f.position;
}

}  // namespace

void OpenText(TextFile& f, Str255 name) {
  f.position = 0;
  f.end = 0;
  BindAndOpen(f, name);
}

std::uint8_t ReadLineBytes(TextFile& f, std::uint8_t* destination, std::uint8_t capacity) {
  if (IoResultPending())
    return 0;
  std::uint8_t length = 0;
  while (length < capacity) {
    const int byte = PeekByte(f);
    if (byte == kEndOfFile || byte == kCarriageReturn || byte == kCtrlZ)
      break;
    destination[length++] = static_cast<std::uint8_t>(byte);
    TakeByte(f);
  }
  // The loop leaves the CR unread for this call. With capacity 3, "ABCDE" CR LF yields "ABC", and
  // the next read starts after the LF.
  SkipLine(f);
  return length;
}

std::int32_t ReadInteger(TextFile& f) {
  if (IoResultPending())
    return 0;
  int byte = PeekByte(f);
  // End of file (-1) and Ctrl-Z (1Ah) both compare below a blank, so each needs its own test to
  // stop the skipping.
  while (byte != kEndOfFile && byte <= kBlank && byte != kCtrlZ) {
    TakeByte(f);
    byte = PeekByte(f);
  }
  Str<kMaxTokenBytes> token;
  std::uint8_t length = 0;
  while (length < kMaxTokenBytes && (byte = PeekByte(f)) > kBlank) {
    token.bytes()[length++] = static_cast<std::uint8_t>(byte);
    TakeByte(f);
  }
  token.set_length(length);
  // `ParseNumber` would report an error at position 1 for an empty token, so this case returns
  // before it.
  if (length == 0)
    return 0;
  const NumberReading reading = ParseNumber(token);
  if (reading.error_position != 0) {
    SetIoResult(kIoInvalidNumber, f.name.text(), IoOperation::kReadNumber);
    return 0;
  }
  return reading.value;
}

void SkipLine(TextFile& f) {
  if (IoResultPending())
    return;
  for (int byte = PeekByte(f); byte != kEndOfFile && byte != kCtrlZ; byte = PeekByte(f)) {
    TakeByte(f);
    if (byte == kCarriageReturn) {
      // This peek may refill the buffer, so a CR and LF split between two reads still count as one
      // line end.
      if (PeekByte(f) == kLineFeed)
        TakeByte(f);
      return;
    }
  }
}

bool TextEof(TextFile& f) {
  if (IoResultPending())
    return true;
  const int byte = PeekByte(f);
  return byte == kEndOfFile || byte == kCtrlZ;
}

void CloseText(TextFile& f) {
  f.position = 0;
  f.end = 0;
  CloseBound(f);
}

}  // namespace vel3::platform
