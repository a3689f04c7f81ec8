#include "effects/text_writers.h"

#include "platform/platform.h"

namespace vel3::effects {

using namespace vel3::platform;

namespace {

constexpr std::uint8_t kColourCodeMark = '|';
constexpr std::uint8_t kDarkGrey = 8;

void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line) {
  BiosSetCursorShape(start_line, end_line);
}

}  // namespace

// A colour code is a bar and the next two characters, read as a number: 0-15
// sets the text colour, 16-23 the background. Whatever the number, the bar and
// both characters are consumed, so a failed code never shows on screen.
void WritePiped(Str255 s) {
  int i = 1;
  while (i <= s.length()) {
    if (s[i] == kColourCodeMark) {
      const NumberReading code = ParseNumber(CopyStr(s, i + 1, 2));
      if (code.error_position == 0) {
        if (code.value >= 0 && code.value <= 15) {
          SetTextColor(static_cast<std::uint8_t>(code.value));
        } else if (code.value >= 16 && code.value <= 23) {
          SetTextBackground(static_cast<std::uint8_t>(code.value - 16));
        }
      }
      i += 3;
    } else {
      WriteChar(s[i]);
      i += 1;
    }
  }
}

void WriteCentered(Str255 s, std::uint8_t row) {
  const int column = 38 - s.length() / 2;
  GotoCell(static_cast<std::int8_t>(column), static_cast<std::int8_t>(row));
  WriteString(s);
  EndLine();
}

void FlushKeys() {
  DosFlushKeyboard(DosInput::kDirectConsoleInput);
}

void Marquee(std::int16_t x1, std::int16_t x2, std::int16_t row, Str255 s) {
  const int width = x2 - x1 + 1;
  // A string never grows past 255 characters, so a wider band stays short.
  while (s.length() < width && s.length() < Str255::kCapacity)
    s = ConcatStr(s, " ");
  while (!KeyWaiting()) {
    GotoCell(static_cast<std::int8_t>(x1), static_cast<std::int8_t>(row));
    SetTextColor(kDarkGrey);
    WriteString(CopyStr(s, 1, width));
    WaitMs(200);
    s = RotateLeft(s);
  }
}

Str255 RotateRight(Str255 s) {
  const int length = s.length();
  if (length == 0)
    return s;
  return ConcatStr(CopyStr(s, length, 1), CopyStr(s, 1, length - 1));
}

Str255 RotateLeft(Str255 s) {
  const int length = s.length();
  if (length == 0)
    return s;
  return ConcatStr(CopyStr(s, 2, length - 1), CopyStr(s, 1, 1));
}

void SpinPair(Str255 a, Str255 b, std::int8_t x, std::int8_t y) {
  do {
    GotoCell(x, y);
    a = RotateRight(a);
    b = RotateLeft(b);
    WriteString(ConcatStr(a, b));
    WaitMs(190);
  } while (!KeyWaiting());
}

// The row limit is 28, not 25: the clamp only keeps the BIOS call in range.
void GotoCell(std::int8_t column, std::int8_t row) {
  if (column <= 1)
    column = 1;
  if (row <= 1)
    row = 1;
  if (column >= 80)
    column = 80;
  if (row >= 28)
    row = 28;
  BiosSetCursorPosition(0, static_cast<std::uint8_t>(row - 1),
                        static_cast<std::uint8_t>(column - 1));
}

// Bit 5 of the start line switches the cursor off.
void HideCursor() {
  SetCursorShape(0x26, 0x07);
}

void ShowCursor() {
  SetCursorShape(0x05, 0x06);
}

}  // namespace vel3::effects
