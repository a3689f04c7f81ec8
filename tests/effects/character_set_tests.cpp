/*
 * Checks how glyphs reach the VGA's font memory in plane 2, reading the planes directly instead of
 * through the code under test. The global CharHeight links the steps: a test sets it or lets
 * DetectCharHeight do so, and LoadGlyph then takes its line count from it. Filling the plane with
 * 0xAA first shows which bytes a load left alone.
 */
#include "effects/character_set.h"

#include "effects_test.h"
#include "resources/mag_font.h"

namespace vel3::effects {
namespace {

class CharacterSetTest : public testing::EffectsTest {
 protected:
  std::uint8_t FontByte(int map, int code, int line) {
    // Maps 0 to 3 start 16 KB apart and maps 4 to 7 lie 8 KB above them: map 5 is at 16384 + 8192
    // = 24576. A character takes 32 bytes whatever its height.
    const int base = map % 4 * 16384 + map / 4 * 8192;
    return machine_.vga().plane_byte(2, static_cast<std::uint16_t>(base + code * 32 + line));
  }
  void FillPlane2(std::uint8_t value) {
    // The counter is an int because a 16-bit one would wrap to 0 and never reach 65536.
    for (int offset = 0; offset < 65536; ++offset) {
      machine_.vga().set_plane_byte(2, static_cast<std::uint16_t>(offset), value);
    }
  }
  // Each row has its own value, so a shifted glyph shows up, and none equals the 0xAA filler.
  static constexpr Glyph kGlyph{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
};

TEST_F(CharacterSetTest, DetectCharHeightReadsTheBiosDataArea) {
  struct Case {
    std::uint8_t rows_minus_one, character_height;
    std::uint16_t detected;
  };
  // The height byte is not simply copied: a row byte of 0 gives 8 even beside a height of 16, and
  // a height of 8 with 43 or 50 rows gives 13.
  for (const Case& c : {Case{24, 16, 16}, Case{24, 14, 14}, Case{0, 16, 8}, Case{0, 0, 8},
                        Case{42, 8, 13}, Case{49, 8, 13}, Case{27, 14, 14}}) {
    machine_.write8(0x484, c.rows_minus_one);
    machine_.write8(0x485, c.character_height);
    DetectCharHeight();
    EXPECT_EQ(CharHeight, c.detected) << int{c.rows_minus_one} << "/" << int{c.character_height};
  }
}

TEST_F(CharacterSetTest, LoadGlyphWritesTheLastRowsAtTheDetectedHeight) {
  for (std::uint16_t height : {16, 14, 13, 8}) {
    FillPlane2(0xAA);
    CharHeight = height;
    LoadGlyph(99, kGlyph);
    for (int line = 0; line < 32; ++line) {
      const std::uint8_t expected = line < height ? kGlyph[16 - height + line] : 0xAA;
      EXPECT_EQ(FontByte(0, 99, line), expected) << "height " << height << " line " << line;
    }
    EXPECT_EQ(FontByte(0, 98, 31), 0xAA);
    EXPECT_EQ(FontByte(0, 100, 0), 0xAA);
  }
}

TEST_F(CharacterSetTest, AHeightOutsideOneToSixteenWritesSixteenLines) {
  // For 17 the first row would be 16 - 17 = -1, so such heights count as 16.
  for (std::uint16_t height : {0, 17, 255}) {
    FillPlane2(0xAA);
    CharHeight = height;
    LoadGlyph(65, kGlyph);
    for (int line = 0; line < 16; ++line)
      EXPECT_EQ(FontByte(0, 65, line), kGlyph[line]);
    EXPECT_EQ(FontByte(0, 65, 16), 0xAA);
  }
}

TEST_F(CharacterSetTest, OnlyThePlainMapReceivesTheGlyph) {
  FillPlane2(0xAA);
  CharHeight = 16;
  // Index 3 gets 0x19, binary 11001: bit 4 and bits 1-0 make 5, bits 3-2 make 2.
  machine_.out16(0x3C4, 0x1903);  // plain map 5 (bits 4, 1-0), bright map 2 (bits 3-2)
  std::uint8_t plain = 0, bright = 0;
  ReadCharMaps(plain, bright);
  EXPECT_EQ(plain, 5);
  EXPECT_EQ(bright, 2);
  LoadGlyph(99, kGlyph);
  EXPECT_EQ(FontByte(5, 99, 0), kGlyph[0]);
  EXPECT_EQ(FontByte(5, 99, 15), kGlyph[15]);
  EXPECT_EQ(FontByte(2, 99, 0), 0xAA);
  EXPECT_EQ(FontByte(0, 99, 0), 0xAA);
}

TEST_F(CharacterSetTest, LoadGlyphReturnsTheAdapterToTextAccessAndTheInterruptState) {
  for (bool enabled : {true, false}) {
    machine_.set_interrupts_enabled(enabled);
    CharHeight = 16;
    LoadGlyph(1, kGlyph);
    EXPECT_EQ(machine_.interrupts_enabled(), enabled);
    // In text access even offsets go to plane 0 and odd ones to plane 1, so both bytes land at
    // plane offset 0.
    SetVideoByte(0, 'V');
    SetVideoByte(1, 0x1F);
    EXPECT_EQ(machine_.vga().plane_byte(0, 0), 'V');
    EXPECT_EQ(machine_.vga().plane_byte(1, 0), 0x1F);
    EXPECT_EQ(FontByte(0, 0, 0), resources::MagFont[0]) << "plane 2 is untouched by text";
  }
}

TEST_F(CharacterSetTest, TheMagazineFontWithTheLogoOverTheSmallC) {
  // At 16 the logo is written whole, over the font's code 99; "A" at 65 must stay as it was.
  CharHeight = 16;
  SetupTextMode();
  InstallLogoGlyph();
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(FontByte(0, 99, line), resources::LogoGlyph[line]) << line;
    EXPECT_EQ(FontByte(0, 65, line), resources::MagFont[65 * 16 + line]) << line;
  }
  EXPECT_EQ(machine_.read8(0x449), 3);
  EXPECT_EQ(machine_.read8(0x485), 16);
}

}  // namespace
}  // namespace vel3::effects
