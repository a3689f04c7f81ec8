#pragma once

// The sixteen colours of the text mode as the adapter's default palette shows
// them: the DAC's six-bit values 0, 21 and 42 and 63 widened to eight bits.

#include <array>
#include <cstdint>

namespace vel3::machine {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

// In attribute order: blue is bit 0, green bit 1, red bit 2, bright bit 3.
inline constexpr std::array<Rgb, 16> kDefaultTextColours{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// ANSI numbers its colours red bit 0, green bit 1, blue bit 2, the attribute
// the other way round: the ANSI number (30 + n, 40 + n) of each of the eight
// dark colours of the attribute, which is also the colour of each ANSI number.
inline constexpr std::array<int, 8> kAnsiNumberOfColour{0, 4, 2, 6, 1, 5, 3, 7};

// The 256 colours of xterm (SGR 38;5;n and 48;5;n): the sixteen ANSI colours
// (as the text mode's, the bright eight after the dark), a 6 x 6 x 6 cube of
// levels 0, 95, 135, 175, 215 and 255, and 24 greys from 8 up in steps of 10.
constexpr Rgb XtermColour(std::uint8_t number) {
  if (number < 16)
    return kDefaultTextColours[kAnsiNumberOfColour[number % 8] | (number & 8)];
  if (number >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (number - 232));
    return {grey, grey, grey};
  }
  constexpr std::array<std::uint8_t, 6> kLevels{0, 95, 135, 175, 215, 255};
  const int cube = number - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

}  // namespace vel3::machine
