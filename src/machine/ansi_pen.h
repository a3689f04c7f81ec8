#pragma once

// The pen of ANSI art as a text attribute: the foreground's colour in bits
// 0-2 and SGR 1 (bold, bright) in bit 3, the background's colour in bits
// 4-6 and SGR 5 (blink) in bit 7, as the scene's art and its terminals read
// it. SGR 0 leaves the pen at 07h.

#include <cstdint>
#include <string>

namespace vel3::machine {

inline constexpr std::uint8_t kResetPen = 0x07;

// Appends the SGR sequence that takes the pen from `from` to `to`, each
// change sent once (1 or 22, 5 or 25, 30-37, 40-47); nothing when they are
// one pen.
void AppendAnsiPenChange(std::uint8_t from, std::uint8_t to, std::string& out);

}  // namespace vel3::machine
