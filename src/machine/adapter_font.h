#pragma once

#include <array>
#include <cstdint>

namespace vel3::machine {

// The adapter's built-in 8x16 character set, the IBM VGA ROM font, 16 bytes
// per character, character 0 first; the video BIOS loads it into character
// map 0 on every mode set.
extern const std::array<std::uint8_t, 256 * 16> kAdapterFont;

}  // namespace vel3::machine
