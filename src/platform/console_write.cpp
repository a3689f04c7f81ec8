#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/move_bytes.h"
#include "platform/pc.h"
#include "platform/video_memory.h"

namespace vel3::platform {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::uint16_t kRowBytes = kColumns * 2;

constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;

// The whole window moves up one row and the new bottom row is blank in the
// current attribute.
void ScrollWindowUp() {
  MoveBytes(VideoMemory + kRowBytes, VideoMemory, (kRows - 1) * kRowBytes);
  const VideoPointer bottom = VideoMemory + CellOffset(1, kRows);
  for (int column = 0; column < kColumns; ++column) {
    bottom[column * 2] = ' ';
    bottom[column * 2 + 1] = Console.current_attribute;
  }
}

// A cursor placed below the window (GotoCell allows row 28) comes back to the
// bottom row with the scroll, as from row 25.
void NextRow(int& row) {
  if (row >= kRows) {
    ScrollWindowUp();
    row = kRows;
  } else {
    ++row;
  }
}

}  // namespace

void WriteBytes(const std::uint8_t* bytes, std::size_t count) {
  int column = BiosCursorColumn(0) + 1;
  int row = BiosCursorRow(0) + 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[i];
    switch (byte) {
      case kBell:
        BiosWriteTeletype(kBell);
        break;
      case kBackspace:
        if (column > 1)
          --column;
        break;
      case kCarriageReturn:
        column = 1;
        break;
      case kLineFeed:
        NextRow(row);
        break;
      default: {
        const VideoPointer cell = VideoMemory + CellOffset(column, row);
        cell[0] = byte;
        cell[1] = Console.current_attribute;
        if (++column > kColumns) {
          column = 1;
          NextRow(row);
        }
        break;
      }
    }
  }
  BiosSetCursorPosition(0, static_cast<std::uint8_t>(row - 1),
                        static_cast<std::uint8_t>(column - 1));
  CheckCtrlBreak();
}

void WriteString(Str255 s) {
  WriteBytes(s.bytes(), s.length());
}

void WriteChar(std::uint8_t c) {
  WriteBytes(&c, 1);
}

void WriteInteger(std::int16_t n) {
  char text[8];
  const int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
  WriteBytes(reinterpret_cast<const std::uint8_t*>(text), static_cast<std::size_t>(length));
}

void WriteReal(Real x, int width, int decimals) {
  // Enough for the whole part of any double and the decimals allowed.
  constexpr int kMaxDecimals = 11;
  constexpr std::size_t kTextBytes = 400;
  decimals = std::clamp(decimals, 0, kMaxDecimals);

  // std::round takes halves away from zero, an exact half included. Rounding
  // the scaled magnitude to a whole number and printing its digits exactly
  // keeps the decimals from being rounded a second time.
  const Real magnitude = std::round(std::fabs(x) * std::pow(10.0, decimals));
  char digits[kTextBytes];
  int digit_count = std::snprintf(digits, sizeof digits, "%.0f", magnitude);
  // At least one digit before the point.
  char padded[kTextBytes];
  const int zeros = std::max(0, decimals + 1 - digit_count);
  std::memset(padded, '0', static_cast<std::size_t>(zeros));
  std::memcpy(padded + zeros, digits, static_cast<std::size_t>(digit_count));
  digit_count += zeros;

  char text[kTextBytes];
  int length = 0;
  if (x < 0)
    text[length++] = '-';
  const int whole_digits = digit_count - decimals;
  std::memcpy(text + length, padded, static_cast<std::size_t>(whole_digits));
  length += whole_digits;
  if (decimals > 0) {
    text[length++] = '.';
    std::memcpy(text + length, padded + whole_digits, static_cast<std::size_t>(decimals));
    length += decimals;
  }

  const int blanks = std::clamp(width - length, 0, static_cast<int>(kTextBytes) - length);
  std::memmove(text + blanks, text, static_cast<std::size_t>(length));
  std::memset(text, ' ', static_cast<std::size_t>(blanks));
  WriteBytes(reinterpret_cast<const std::uint8_t*>(text),
             static_cast<std::size_t>(length + blanks));
}

void EndLine() {
  static constexpr std::uint8_t kLineEnd[] = {kCarriageReturn, kLineFeed};
  WriteBytes(kLineEnd, sizeof kLineEnd);
}

}  // namespace vel3::platform
