#pragma once

// Puts a bare adapter into 80x25 colour text mode the way a video BIOS does,
// through its ports, with a synthetic font that makes every glyph easy to tell
// apart in a picture.

#include <array>
#include <cstdint>

#include "machine/vga.h"

namespace vel3::machine::testing {

inline constexpr std::uint32_t kTextBuffer = 0xB8000;
inline constexpr std::uint32_t kFontWindow = 0xA0000;

// The DAC entry that text colour c shows in the standard palette.
inline constexpr std::array<std::uint8_t, 16> kStandardPalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// An index register and its data register: index to `port`, value to `port + 1`.
void write_indexed(Vga& vga, std::uint16_t port, std::uint8_t index, std::uint8_t value,
                   MachineTime now = 0);
std::uint8_t read_indexed(Vga& vga, std::uint16_t port, std::uint8_t index, MachineTime now = 0);
void write_attribute(Vga& vga, std::uint8_t index, std::uint8_t value);
void set_dac(Vga& vga, std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
             MachineTime now = 0);

// The sequencer, CRTC, graphics controller and attribute controller values
// of mode 3, the first 64 DAC entries of the standard palette, pel mask FFh.
void program_text_mode(Vga& vga);

// The register sequences that open plane 2 at A000h and give B800h back to
// the text planes.
void open_font_memory(Vga& vga);
void close_font_memory(Vga& vga);

// Glyph c of the test font: blank for 00h and 20h, full for DBh, a
// horizontal bar for C4h, a vertical bar for B3h, and otherwise a box
// whose right edge lies in the glyph's eighth column, with the character
// code's bits drawn down its middle (a bar for each 1).
std::array<std::uint8_t, 16> test_glyph(std::uint8_t character);
// Writes the test font into character map `map` through the font window.
void load_test_font(Vga& vga, int map = 0);

// Mode 3 with the test font in map 0, the cursor hidden and every cell
// blank (character 20h, attribute 07h).
void set_up_text_screen(Vga& vga);

// Writes one cell through the text buffer, at byte offset 2 x cell, at
// machine time `now`.
void put_cell(Vga& vga, int cell, std::uint8_t character, std::uint8_t attribute,
              MachineTime now = 0);
void put_text(Vga& vga, int cell, const char* text, std::uint8_t attribute);

}  // namespace vel3::machine::testing
