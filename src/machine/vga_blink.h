#pragma once

// The two blinks the adapter makes by counting frames: the cursor (16 frames,
// 8 on and 8 off) and characters with attribute bit 7 when blinking is enabled
// (32 frames, 16 on and 16 off, the off half showing only their background).
// Both are bits of one frame counter: the cursor shows while bit 3 is set and
// blinking characters while bit 4 is clear, so the characters turn exactly
// when the cursor turns off, never when it turns on.

#include <cstdint>

#include "machine/vga_display_registers.h"
#include "machine/vga_memory.h"

namespace vel3::machine {

inline constexpr std::uint64_t kCursorBlinkFrames = 16;
inline constexpr std::uint64_t kCharacterBlinkFrames = 32;

constexpr bool cursor_shown_in_frame(std::uint64_t frame) {
  return (frame & (kCursorBlinkFrames / 2)) != 0;
}

constexpr bool blinking_characters_shown_in_frame(std::uint64_t frame) {
  return (frame & (kCharacterBlinkFrames / 2)) == 0;
}

// Whether a blink phase that turns at `frame` > 0 (from the frame before it)
// changes the picture: the cursor is on screen, or a blinking cell is.
bool blink_turn_changes_picture(std::uint64_t frame, const DisplayRegisters& registers,
                                const Planes& planes);

}  // namespace vel3::machine
