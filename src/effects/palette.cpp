#include "effects/palette.h"

#include "platform/platform.h"

namespace vel3::effects {

using namespace vel3::platform;

namespace {

constexpr std::uint16_t kDacReadIndexPort = 0x3C7;
constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
constexpr std::uint16_t kDacDataPort = 0x3C9;
constexpr std::uint8_t kFullLevel = 63;

}  // namespace

std::array<DacColor, 64> SavedPalette;
const ProgramGlobal kSavedPaletteGlobal{SavedPalette};

void GetDac(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  OutPort8(kDacReadIndexPort, index);
  red = InPort8(kDacDataPort);
  green = InPort8(kDacDataPort);
  blue = InPort8(kDacDataPort);
}

void SetDac(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  OutPort8(kDacWriteIndexPort, index);
  OutPort8(kDacDataPort, red);
  OutPort8(kDacDataPort, green);
  OutPort8(kDacDataPort, blue);
}

void SetPaletteLevel(std::uint8_t level) {
  auto scale = [level](std::uint8_t component) {
    return static_cast<std::uint8_t>(unsigned{component} * level / kFullLevel);
  };
  for (unsigned i = 0; i < SavedPalette.size(); ++i) {
    const DacColor& saved = SavedPalette[i];
    SetDac(static_cast<std::uint8_t>(i), scale(saved.red), scale(saved.green), scale(saved.blue));
  }
}

void FadeIn(std::uint16_t ms) {
  for (int level = 0; level <= kFullLevel; ++level) {
    SetPaletteLevel(static_cast<std::uint8_t>(level));
    WaitMs(ms);
  }
}

void FadeOut(std::uint16_t ms) {
  for (unsigned i = 0; i < SavedPalette.size(); ++i) {
    DacColor& saved = SavedPalette[i];
    GetDac(static_cast<std::uint8_t>(i), saved.red, saved.green, saved.blue);
  }
  for (int level = kFullLevel; level >= 0; --level) {
    SetPaletteLevel(static_cast<std::uint8_t>(level));
    WaitMs(ms);
  }
}

void SetDacBios(std::uint16_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  BiosSetDacRegister(index, red, green, blue);
}

// The magazine only passes steps that divide 63. Any other step stops at the
// first level that reaches or passes the end and writes the end itself, so the
// flash always finishes on white (or black) and no step can loop forever; a
// step of 0 jumps straight to the end.
void FlashUp(std::uint16_t step) {
  unsigned level = 0;
  do {
    level = step == 0 ? kFullLevel : level + step;
    if (level > kFullLevel)
      level = kFullLevel;
    const auto value = static_cast<std::uint8_t>(level);
    SetDacBios(0, value, value, value);
  } while (level != kFullLevel);
}

void FlashDown(std::uint16_t step) {
  int level = kFullLevel;
  do {
    level = step == 0 ? 0 : level - step;
    if (level < 0)
      level = 0;
    const auto value = static_cast<std::uint8_t>(level);
    SetDacBios(0, value, value, value);
  } while (level != 0);
}

}  // namespace vel3::effects
