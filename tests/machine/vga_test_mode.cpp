/*
 * Drives a bare Vga through its ports and memory window until it shows 80x25 text in a synthetic
 * font. The mode is programmed first from register tables; the font load then opens plane 2,
 * writes the glyphs and switches the window back to the text planes. Cells can be written only
 * after that switch, because the same window settings decide where a memory write lands. The full
 * screen setup runs these steps in order, then hides the cursor and blanks the text buffer.
 */
#include "vga_test_mode.h"

namespace vel3::machine::testing {

namespace {

constexpr std::uint8_t kMiscellaneousOutput = 0x67;
// In this table and the CRTC and graphics tables below, an element's position is its register
// number.
constexpr std::array<std::uint8_t, 5> kSequencer = {0x03, 0x00, 0x03, 0x00, 0x02};
constexpr std::array<std::uint8_t, 25> kCrtc = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
constexpr std::array<std::uint8_t, 9> kGraphics = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                   0x10, 0x0E, 0x00, 0xFF};
// Registers 10h to 14h; 00h to 0Fh are filled from kStandardPalette.
constexpr std::array<std::uint8_t, 5> kAttributeFrom10h = {0x0C, 0x00, 0x0F, 0x08, 0x00};

// Standard DAC entry i: bits 2-0 give red, green and blue two thirds, bits
// 5-3 one third more.
std::array<std::uint8_t, 3> standard_dac_entry(int i) {
  // Entry 14h has bits 4 and 2 set: bit 2 gives red 42, bit 4 gives green 21, and blue stays 0.
  // Both bits of a component together give 63, the six-bit maximum.
  auto component = [i](int high_bit, int low_bit) {
    return static_cast<std::uint8_t>(((i >> high_bit) & 1) * 42 + ((i >> low_bit) & 1) * 21);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

// One step of a register sequence; the steps are written in array order.
struct IndexedWrite {
  std::uint16_t port = 0;
  std::uint8_t index = 0;
  std::uint8_t value = 0;
};

// Plane 2 alone, without odd/even, at A000h for 64 KB.
constexpr std::array<IndexedWrite, 5> kOpenFontMemory = {{
    {0x3C4, 0x04, 0x07},
    {0x3CE, 0x04, 0x02},
    {0x3CE, 0x05, 0x00},
    {0x3CE, 0x06, 0x04},
    {0x3C4, 0x02, 0x04},
}};

// Planes 0 and 1, odd/even, at B800h for 32 KB.
constexpr std::array<IndexedWrite, 5> kCloseFontMemory = {{
    {0x3C4, 0x02, 0x03},
    {0x3C4, 0x04, 0x03},
    {0x3CE, 0x04, 0x00},
    {0x3CE, 0x05, 0x10},
    {0x3CE, 0x06, 0x0E},
}};

}  // namespace

void write_indexed(Vga& vga, std::uint16_t port, std::uint8_t index, std::uint8_t value,
                   MachineTime now) {
  vga.write_port(port, index, now);
  vga.write_port(static_cast<std::uint16_t>(port + 1), value, now);
}

std::uint8_t read_indexed(Vga& vga, std::uint16_t port, std::uint8_t index, MachineTime now) {
  vga.write_port(port, index, now);
  return vga.read_port(static_cast<std::uint16_t>(port + 1), now);
}

void write_attribute(Vga& vga, std::uint8_t index, std::uint8_t value) {
  // Reading 3DAh resets the flip-flop behind 3C0h, so the next write there is taken as an index
  // and the one after it as the value.
  vga.read_port(0x3DA, 0);
  vga.write_port(0x3C0, index, 0);
  vga.write_port(0x3C0, value, 0);
  // Palette address source back on, so the attribute controller drives the display.
  vga.write_port(0x3C0, 0x20, 0);
}

void set_dac(Vga& vga, std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
             MachineTime now) {
  // After the index, 3C9h takes red, green and blue in turn, so the order of these writes is
  // fixed.
  vga.write_port(0x3C8, index, now);
  vga.write_port(0x3C9, red, now);
  vga.write_port(0x3C9, green, now);
  vga.write_port(0x3C9, blue, now);
}

namespace {

void write_sequence(Vga& vga, const std::array<IndexedWrite, 5>& writes) {
  for (const IndexedWrite& write : writes) {
    write_indexed(vga, write.port, write.index, write.value);
  }
}

}  // namespace

void program_text_mode(Vga& vga) {
  vga.write_port(0x3C2, kMiscellaneousOutput, 0);
  for (std::size_t i = 0; i < kSequencer.size(); ++i) {
    write_indexed(vga, 0x3C4, static_cast<std::uint8_t>(i), kSequencer[i]);
  }
  // Vertical retrace end bit 7 protects CRTC 00h-07h; clear it first, as a BIOS does.
  write_indexed(vga, 0x3D4, 0x11, 0x00);
  // This loop also writes 8Eh to register 11h, which turns the protection back on once 00h-07h are
  // in place.
  for (std::size_t i = 0; i < kCrtc.size(); ++i) {
    write_indexed(vga, 0x3D4, static_cast<std::uint8_t>(i), kCrtc[i]);
  }
  for (std::size_t i = 0; i < kGraphics.size(); ++i) {
    write_indexed(vga, 0x3CE, static_cast<std::uint8_t>(i), kGraphics[i]);
  }
  for (std::uint8_t i = 0; i < 16; ++i) {
    write_attribute(vga, i, kStandardPalette[i]);
  }
  for (std::size_t i = 0; i < kAttributeFrom10h.size(); ++i) {
    write_attribute(vga, static_cast<std::uint8_t>(0x10 + i), kAttributeFrom10h[i]);
  }
  vga.write_port(0x3C6, 0xFF, 0);
  // The index is set just once: the DAC moves to the next entry after each third component, so 192
  // writes fill entries 0 to 63.
  vga.write_port(0x3C8, 0, 0);
  for (int i = 0; i < 64; ++i) {
    for (std::uint8_t component : standard_dac_entry(i)) {
      vga.write_port(0x3C9, component, 0);
    }
  }
}

void open_font_memory(Vga& vga) {
  write_sequence(vga, kOpenFontMemory);
}

void close_font_memory(Vga& vga) {
  write_sequence(vga, kCloseFontMemory);
}

std::array<std::uint8_t, 16> test_glyph(std::uint8_t character) {
  std::array<std::uint8_t, 16> glyph{};
  switch (character) {
    case 0x00:
    case 0x20:
      return glyph;
    case 0xDB:
      glyph.fill(0xFF);
      return glyph;
    case 0xC4:
      glyph[7] = glyph[8] = 0xFF;
      return glyph;
    case 0xB3:
      glyph.fill(0x18);
      return glyph;
    default:
      break;
  }
  glyph[1] = glyph[14] = 0xFF;
  for (int line = 2; line < 14; ++line) {
    glyph[line] = 0x81;
  }
  for (int bit = 0; bit < 8; ++bit) {
    if ((character >> (7 - bit)) & 1) {
      glyph[3 + bit] |= 0x3C;
    }
  }
  return glyph;
}

void load_test_font(Vga& vga, int map) {
  // Map 5 starts at 1 * 16384 + 1 * 8192 = 24576.
  const std::uint32_t base = static_cast<std::uint32_t>((map % 4) * 16384 + (map / 4) * 8192);
  open_font_memory(vga);
  for (int character = 0; character < 256; ++character) {
    const std::array<std::uint8_t, 16> glyph = test_glyph(static_cast<std::uint8_t>(character));
    // A character owns 32 bytes of the map; the 16 beyond the glyph are cleared.
    for (int line = 0; line < 32; ++line) {
      vga.write_memory(kFontWindow + base + static_cast<std::uint32_t>(character * 32 + line),
                       line < 16 ? glyph[line] : 0);
    }
  }
  close_font_memory(vga);
}

void set_up_text_screen(Vga& vga) {
  program_text_mode(vga);
  load_test_font(vga);
  // Bit 5 of the cursor start register hides the cursor; the mode table left it visible.
  write_indexed(vga, 0x3D4, 0x0A, 0x20);
  // 16384 cells of two bytes fill the whole 32 KB window, not just the 2000 cells on screen.
  for (int cell = 0; cell < 16384; ++cell) {
    put_cell(vga, cell, 0x20, 0x07);
  }
}

void put_cell(Vga& vga, int cell, std::uint8_t character, std::uint8_t attribute, MachineTime now) {
  vga.write_memory(kTextBuffer + static_cast<std::uint32_t>(cell * 2), character, now);
  vga.write_memory(kTextBuffer + static_cast<std::uint32_t>(cell * 2 + 1), attribute, now);
}

void put_text(Vga& vga, int cell, const char* text, std::uint8_t attribute) {
  // Cell numbers run on from row to row, so text past column 79 continues on the next row.
  for (; *text != '\0'; ++text, ++cell) {
    put_cell(vga, cell, static_cast<std::uint8_t>(*text), attribute);
  }
}

}  // namespace vel3::machine::testing
