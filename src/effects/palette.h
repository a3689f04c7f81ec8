#pragma once

// Palette fades and flashes, worked through the DAC. Fades take entries 0-63
// from their colours down to black or back up, paced in milliseconds; flashes
// run entry 0 up to white or down to black as fast as the video BIOS allows.

#include <array>
#include <cstdint>

namespace vel3::effects {

struct DacColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The colours of DAC entries 0-63 as the last FadeOut found them.
extern std::array<DacColor, 64> SavedPalette;

void GetDac(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
void SetDac(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// Sets entries 0-63 to SavedPalette scaled by level / 63.
void SetPaletteLevel(std::uint8_t level);
void FadeIn(std::uint16_t ms);
void FadeOut(std::uint16_t ms);
void SetDacBios(std::uint16_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// Raises entry 0 from black to white in steps of `step` (a divisor of 63).
void FlashUp(std::uint16_t step);
// Lowers entry 0 from white to black in steps of `step` (a divisor of 63).
void FlashDown(std::uint16_t step);

}  // namespace vel3::effects
