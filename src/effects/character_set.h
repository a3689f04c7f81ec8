#pragma once

// The magazine's character set: text mode 3 with MagFont, and the logo glyph
// written over character 99 straight into font plane 2.

#include <array>
#include <cstdint>

namespace vel3::effects {

using Glyph = std::array<std::uint8_t, 16>;

// Scan lines per character cell that LoadGlyph writes, as found at start-up.
extern std::uint16_t CharHeight;

void DetectCharHeight();
void SetupTextMode();
void InstallLogoGlyph();
void LoadGlyph(std::uint8_t code, const Glyph& glyph);
void ReadCharMaps(std::uint8_t& plain_map, std::uint8_t& bright_map);
std::uint16_t PostInc(std::uint16_t& counter);

}  // namespace vel3::effects
