/*
 * Sets the colours, cursor and mode of an 80 by 25 text screen. The colour routines change only
 * Console.current_attribute, so cells already drawn keep their colours until something writes them
 * again.
 */
#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/pc.h"
#include "platform/video_memory.h"

namespace vel3::platform {
namespace {

constexpr std::uint8_t kForegroundBits = 0x0F;
constexpr std::uint8_t kBackgroundBits = 0x70;
constexpr std::uint8_t kBlinkBit = 0x80;

constexpr int kColumns = 80;
constexpr int kRows = 25;

}  // namespace

void SetTextColor(std::uint8_t c) {
  std::uint8_t attribute = Console.current_attribute & kBackgroundBits;
  attribute |= c & kForegroundBits;
  // Colours above 15 blink: 20 (0x14) on background 0x10 gives 0x94. A lower colour turns blink
  // off, because the mask above kept only the background bits.
  if (c > 15)
    attribute |= kBlinkBit;
  Console.current_attribute = attribute;
}

void SetTextBackground(std::uint8_t c) {
  Console.current_attribute = static_cast<std::uint8_t>(
      (Console.current_attribute & (kForegroundBits | kBlinkBit)) | ((c & 7) << 4));
}

std::uint8_t CurrentAttribute() {
  return Console.current_attribute;
}

std::uint8_t StartupAttribute() {
  return Console.startup_attribute;
}

void MoveCursor(int column, int row) {
  // A position off the screen leaves the cursor where it was.
  if (column < 1 || column > kColumns || row < 1 || row > kRows)
    return;
  BiosSetCursorPosition(0, static_cast<std::uint8_t>(row - 1),
                        static_cast<std::uint8_t>(column - 1));
}

void ClearScreen() {
  for (int row = 1; row <= kRows; ++row) {
    // Each cell is two bytes, character then attribute.
    const VideoPointer line = VideoMemory + CellOffset(1, row);
    for (int column = 0; column < kColumns; ++column) {
      line[column * 2] = ' ';
      line[column * 2 + 1] = Console.current_attribute;
    }
  }
  BiosSetCursorPosition(0, 0, 0);
}

void SetTextMode(std::uint8_t mode) {
  BiosSetVideoMode(mode);
  Console.current_attribute = Console.startup_attribute;
}

}  // namespace vel3::platform
