#pragma once

// The console: the 80x25 colour text screen of page 0 in video memory, written
// at the BIOS page-0 cursor in the current attribute, and the keyboard.
//
// Every write follows the write rule: 07h rings the bell, 08h moves left (not
// past column 1), 0Dh goes to column 1, 0Ah goes down a row (scrolling the
// screen up on row 25), every other byte is stored as a cell and advances the
// cursor, wrapping after column 80. Whatever part of video memory is shown,
// writes land in page 0. After every write and every `GetKey` comes the
// Ctrl-Break check: a pending Ctrl-Break writes "^C" and a line end and ends
// the program with exit code 255.

#include <cstdint>

#include "platform/arithmetic.h"
#include "platform/str.h"

namespace vel3::platform {

// --- Writes ------------------------------------------------------------------------
void WriteString(Str255 s);
void WriteChar(std::uint8_t c);
// Decimal, with "-" before a negative value and no blanks around it.
void WriteInteger(std::int16_t n);
// x rounded to `decimals` places, halves away from zero, right-aligned in
// `width` columns (a longer text is written whole).
void WriteReal(Real x, int width, int decimals);
// Carriage return, then line feed.
void EndLine();

// --- Attribute --------------------------------------------------------------------
// Foreground := c and 0Fh; the blink bit is set when c > 15; the background stays.
void SetTextColor(std::uint8_t c);
// Background := c and 7; foreground and blink stay.
void SetTextBackground(std::uint8_t c);
std::uint8_t CurrentAttribute();
// The attribute of the cell under the cursor when the program started, bit 7 clear.
std::uint8_t StartupAttribute();

// --- Screen -------------------------------------------------------------------------
// 1-based; a value outside the screen leaves the cursor where it is.
void MoveCursor(int column, int row);
// Blanks in the current attribute over the whole screen, cursor to (1, 1).
void ClearScreen();
// Sets the video mode through the BIOS (the adapter's own font and palette, a
// cleared screen, the cursor home); the current attribute becomes the start-up one.
void SetTextMode(std::uint8_t mode);

// --- Keyboard ---------------------------------------------------------------------
// True when a keystroke is waiting or a scan code is held; consumes nothing.
bool KeyWaiting();
// The next character code, waiting for a key when none is waiting. A key without
// a character code gives 0, and its scan code at the next call; Ctrl-Break gives 3.
std::uint8_t GetKey();

// --- Time ---------------------------------------------------------------------------
// Waits ms milliseconds of machine time; keys are not looked at meanwhile.
void WaitMs(std::uint16_t ms);

// Key codes the magazine tests.
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kKeyF1 = 59;
inline constexpr std::uint8_t kKeyHome = 71;
inline constexpr std::uint8_t kKeyUp = 72;
inline constexpr std::uint8_t kKeyPageUp = 73;
inline constexpr std::uint8_t kKeyEnd = 79;
inline constexpr std::uint8_t kKeyDown = 80;
inline constexpr std::uint8_t kKeyPageDown = 81;

}  // namespace vel3::platform
