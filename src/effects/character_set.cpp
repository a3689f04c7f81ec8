#include "effects/character_set.h"

#include "platform/platform.h"
#include "resources/mag_font.h"

namespace vel3::effects {

using namespace vel3::platform;

namespace {

constexpr std::uint16_t kSequencerPort = 0x3C4;
constexpr std::uint16_t kGraphicsPort = 0x3CE;
constexpr std::uint16_t kSequencerDataPort = 0x3C5;
constexpr std::uint8_t kSequencerCharacterMapSelect = 0x03;
constexpr std::uint16_t kFontSegment = 0xA000;
constexpr std::uint8_t kLogoCharacter = 99;
constexpr std::uint8_t kMonochromeMode = 7;
constexpr std::uint16_t kGlyphLines = 16;

// Index in the low byte, value in the high byte: one 16-bit port write.
void WriteRegister(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
  OutPort16(port, static_cast<std::uint16_t>(index | value << 8));
}

// Plane 2 becomes a flat 64 KB at A000h: sequential addressing, writes to
// plane 2 only, reads from plane 2.
void OpenFontMemory() {
  WriteRegister(kSequencerPort, 0x04, 0x07);  // memory mode: no odd/even
  WriteRegister(kGraphicsPort, 0x04, 0x02);   // read map select: plane 2
  WriteRegister(kGraphicsPort, 0x05, 0x00);   // graphics mode: no odd/even
  WriteRegister(kGraphicsPort, 0x06, 0x04);   // miscellaneous: A000h, 64 KB
  WriteRegister(kSequencerPort, 0x02, 0x04);  // map mask: plane 2
}

// Back to the text planes 0 and 1 at B800h (B000h on a monochrome adapter).
void RestoreTextMemory() {
  WriteRegister(kSequencerPort, 0x02, 0x03);
  WriteRegister(kSequencerPort, 0x04, 0x03);
  WriteRegister(kGraphicsPort, 0x04, 0x00);
  WriteRegister(kGraphicsPort, 0x05, 0x10);
  const bool monochrome = ReadBiosData8(kBiosVideoMode) == kMonochromeMode;
  WriteRegister(kGraphicsPort, 0x06, monochrome ? 0x08 : 0x0E);
}

}  // namespace

std::uint16_t CharHeight;
const ProgramGlobal kCharHeightGlobal{CharHeight};

// The 43- and 50-line modes report 8-line characters in the BIOS data area,
// but the glyph is written 13 lines high there, as for the EGA's 14-line font.
void DetectCharHeight() {
  const std::uint8_t rows_minus_one = ReadBiosData8(kBiosRowsMinusOne);
  if (rows_minus_one == 0) {
    CharHeight = 8;
  } else if (rows_minus_one == 42 || rows_minus_one == 49) {
    CharHeight = 13;
  } else {
    CharHeight = ReadBiosData8(kBiosCharacterHeight);
  }
}

void SetupTextMode() {
  BiosSelectPage(0);
  BiosSetVideoMode(3);
  BiosLoadUserFont(resources::MagFont.data(), 256, 0, 0, 16);
}

void InstallLogoGlyph() {
  LoadGlyph(kLogoCharacter, resources::LogoGlyph);
}

// A height of 0 or above 16 can only come from a BIOS data area that reports
// one; the glyph is then written 16 lines high, the height of MagFont.
void LoadGlyph(std::uint8_t code, const Glyph& glyph) {
  const InterruptState saved = SaveInterruptsAndDisable();
  OpenFontMemory();
  std::uint8_t plain_map = 0;
  std::uint8_t bright_map = 0;
  ReadCharMaps(plain_map, bright_map);
  const std::uint16_t base =
      static_cast<std::uint16_t>(plain_map % 4 * 16384 + plain_map / 4 * 8192);
  const std::uint16_t height =
      CharHeight == 0 || CharHeight > kGlyphLines ? kGlyphLines : CharHeight;
  std::uint16_t source_row = kGlyphLines - height;
  std::uint16_t destination = static_cast<std::uint16_t>(code * 32);
  for (std::uint16_t k = 0; k < height; ++k) {
    const std::uint8_t line = glyph[PostInc(source_row)];
    WriteMem8(kFontSegment, static_cast<std::uint16_t>(base + PostInc(destination)), line);
  }
  RestoreTextMemory();
  RestoreInterrupts(saved);
}

void ReadCharMaps(std::uint8_t& plain_map, std::uint8_t& bright_map) {
  OutPort8(kSequencerPort, kSequencerCharacterMapSelect);
  const std::uint8_t select = InPort8(kSequencerDataPort);
  plain_map = static_cast<std::uint8_t>((select & 0x03) + ((select & 0x10) != 0 ? 4 : 0));
  bright_map = static_cast<std::uint8_t>(((select >> 2) & 0x03) + ((select & 0x20) != 0 ? 4 : 0));
}

std::uint16_t PostInc(std::uint16_t& counter) {
  return counter++;
}

}  // namespace vel3::effects
