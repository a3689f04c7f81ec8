#include "machine/video_bios.h"

#include <array>
#include <cstddef>
#include <span>

#include "machine/adapter_font.h"
#include "machine/bios_data_area.h"
#include "machine/machine.h"
#include "machine/text_cells.h"
#include "machine/vga.h"
#include "machine/vga_dac.h"
#include "machine/vga_registers.h"

namespace vel3::machine {
namespace {

namespace port {
constexpr std::uint16_t kAttributeController = 0x3C0;
constexpr std::uint16_t kMiscOutputWrite = 0x3C2;
constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kDacPixelMask = 0x3C6;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kCrtcIndex = 0x3D4;
constexpr std::uint16_t kCrtcData = 0x3D5;
constexpr std::uint16_t kInputStatus1 = 0x3DA;
}  // namespace port

namespace sequencer {
constexpr std::uint8_t kReset = 0x00;
constexpr std::uint8_t kMapMask = 0x02;
constexpr std::uint8_t kMemoryMode = 0x04;
}  // namespace sequencer

namespace graphics {
constexpr std::uint8_t kReadMapSelect = 0x04;
constexpr std::uint8_t kGraphicsMode = 0x05;
constexpr std::uint8_t kMiscellaneous = 0x06;
}  // namespace graphics

namespace crtc {
constexpr std::uint8_t kMaximumScanLine = 0x09;
constexpr std::uint8_t kCursorStart = 0x0A;
constexpr std::uint8_t kCursorEnd = 0x0B;
constexpr std::uint8_t kStartAddressHigh = 0x0C;
constexpr std::uint8_t kStartAddressLow = 0x0D;
constexpr std::uint8_t kCursorLocationHigh = 0x0E;
constexpr std::uint8_t kCursorLocationLow = 0x0F;
constexpr std::uint8_t kVerticalRetraceEnd = 0x11;
constexpr std::uint8_t kVerticalDisplayEnd = 0x12;
// Bit 7 of the vertical retrace end register write-protects CRTC 00h-07h.
constexpr std::uint8_t kProtectBit = 0x80;
}  // namespace crtc

// The standard register values of mode 3: 720x400 at 70 Hz, 9x16 cells,
// colour text at B800h with odd/even addressing.
constexpr std::uint8_t kMode3MiscOutput = 0x67;
constexpr std::array<std::uint8_t, 5> kMode3Sequencer{0x03, 0x00, 0x03, 0x00, 0x02};
constexpr std::array<std::uint8_t, 25> kMode3Crtc{
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
constexpr std::array<std::uint8_t, 9> kMode3Graphics{0x00, 0x00, 0x00, 0x00, 0x00,
                                                     0x10, 0x0E, 0x00, 0xFF};
// Palette registers 0-15 name the EGA colours of the 64-entry DAC palette
// (brown is 14h, the bright colours 38h-3Fh); then mode control (9-dot
// cells with line graphics, blink), overscan, colour plane enable,
// horizontal panning (8 is no panning in 9-dot mode) and colour select.
constexpr std::array<std::uint8_t, 21> kMode3Attribute{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14,
                                                       0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
                                                       0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};
// Writing the attribute index with this bit set gives the palette back to the
// display.
constexpr std::uint8_t kAttributePaletteAddressSource = 0x20;
constexpr std::uint8_t kMode3PelMask = 0xFF;

// The registers as the mode set leaves them: the tables', and the index
// registers where its last accesses leave them (the sequencer at reset and
// the graphics controller at miscellaneous, from giving the host text-mode
// access back after the font; the CRTC at the table's last register; the
// attribute controller at palette address source, its flip-flop on data).
AdapterRegisters Mode3Registers() {
  AdapterRegisters registers;
  registers.miscellaneous_output = kMode3MiscOutput;
  for (std::size_t index = 0; index < kMode3Sequencer.size(); ++index)
    registers.sequencer.*kSequencerRegisterByIndex[index] = kMode3Sequencer[index];
  for (std::size_t index = 0; index < kMode3Crtc.size(); ++index)
    registers.crtc.*kCrtcRegisterByIndex[index] = kMode3Crtc[index];
  for (std::size_t index = 0; index < kMode3Graphics.size(); ++index)
    registers.graphics.*kGraphicsRegisterByIndex[index] = kMode3Graphics[index];
  for (std::uint8_t index = 0; index < kMode3Attribute.size(); ++index)
    *attribute_register_at(registers.attribute, index) = kMode3Attribute[index];
  registers.sequencer_index = sequencer::kReset;
  registers.graphics_index = graphics::kMiscellaneous;
  registers.crtc_index = static_cast<std::uint8_t>(kMode3Crtc.size() - 1);
  registers.attribute_index = kAttributePaletteAddressSource;
  registers.attribute_expects_data = true;
  return registers;
}

constexpr std::uint8_t kMode3 = 0x03;
constexpr std::uint16_t kColumns = 80;
constexpr std::uint16_t kMode3PageSize = 0x1000;
constexpr int kPageCount = 8;
constexpr std::uint16_t kScanLines = 400;
constexpr std::uint8_t kAdapterFontHeight = 16;

constexpr std::uint32_t kTextMemory = 0xB8000;
constexpr std::uint32_t kTextMemorySize = 0x8000;
constexpr std::uint32_t kFontWindow = 0xA0000;
constexpr std::uint8_t kBlankCharacter = 0x20;
constexpr std::uint8_t kBlankAttribute = 0x07;
constexpr std::uint8_t kBell = 0x07;

constexpr int kFontPlane = 2;

// The default EGA palette: bits 0-2 of an entry add two thirds of blue, green
// and red, bits 3-5 one third.
DacColour DefaultDacEntry(int index) {
  auto component = [index](int primary_bit, int secondary_bit) {
    return static_cast<std::uint8_t>(((index >> primary_bit) & 1) * 42 +
                                     ((index >> secondary_bit) & 1) * 21);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}
constexpr int kEgaPaletteSize = 64;

// The cursor shape mode 3 starts with, in the 8-line terms of a CGA; cursor
// emulation makes it 0Dh-0Eh, the table's CRTC values.
constexpr std::uint8_t kMode3CursorStart = 0x06;
constexpr std::uint8_t kMode3CursorEnd = 0x07;
constexpr std::uint8_t kNoCursorEmulation = 0x01;

struct CursorLines {
  std::uint8_t start = 0;
  std::uint8_t end = 0;
};

// Cursor emulation: a shape meant for the CGA's 8-line cell, put into a cell
// of `height` lines the way the VGA BIOS does it. What the shape looks like
// decides, not its numbers alone:
// - ending before it starts (a cursor that wrapped around the cell on a CGA):
//   from its end line to the bottom; ending on line 0, it stays as it is;
// - ending on line 3 or above: a bar at the top, kept as it is;
// - more than three lines: the lower half of the cell when it starts below
//   line 2, else from its start to the bottom;
// - up to three lines lower down (an underline): the same number of lines
//   at the bottom, in cells of 14 lines or more ending one line above the
//   last, as 0Bh-0Ch and 0Dh-0Eh are the underlines of 14- and 16-line cells.
CursorLines EmulatedCursor(CursorLines cga, std::uint8_t height) {
  const auto bottom = static_cast<std::uint8_t>(height - 1);
  if (cga.end < cga.start) {
    return cga.end == 0 ? cga : CursorLines{cga.end, bottom};
  }
  if (cga.end <= 3) {
    return cga;
  }
  if (cga.end - cga.start > 2) {
    return {cga.start > 2 ? static_cast<std::uint8_t>(height / 2) : cga.start, bottom};
  }
  const int lift = height >= 14 ? 1 : 0;
  return {static_cast<std::uint8_t>(bottom - (cga.end - cga.start) - lift),
          static_cast<std::uint8_t>(bottom - lift)};
}

// The cursor lines the BIOS gives a cell of `height` lines: the underline two
// lines above the bottom, as 0Dh-0Eh in a 16-line cell.
std::uint8_t CursorStartFor(std::uint8_t height) {
  return height > 3 ? height - 3 : 0;
}
std::uint8_t CursorEndFor(std::uint8_t height) {
  return height > 2 ? height - 2 : 0;
}

}  // namespace

BiosDataArea& VideoBios::data_area() const {
  return machine_.bios_data_area();
}

void VideoBios::set_video_mode(std::uint8_t mode) {
  if (mode != kMode3)
    return;
  program_mode_3_registers();
  load_default_palette();
  load_glyphs(kAdapterFont.data(), 256, 0, 0, kAdapterFontHeight);
  clear_text_memory();
  note_mode_3();
}

void VideoBios::start_in_mode_3() {
  Vga& vga = machine_.vga();
  vga.set_registers(Mode3Registers());
  std::array<DacColour, kEgaPaletteSize> palette{};
  for (int index = 0; index < kEgaPaletteSize; ++index)
    palette[index] = DefaultDacEntry(index);
  vga.set_dac_entries(palette, kMode3PelMask);
  const std::span<const std::uint8_t> font(kAdapterFont);
  for (std::uint16_t character = 0; character < 256; ++character) {
    vga.set_plane_bytes(kFontPlane,
                        static_cast<std::uint16_t>(character_map_base(0) + character * kGlyphBytes),
                        font.subspan(character * kAdapterFontHeight, kAdapterFontHeight));
  }
  // Odd/even addressing puts each cell's character in plane 0 and its
  // attribute in plane 1, at the cell's number.
  vga.fill_plane_bytes(0, 0, kTextMemorySize / 2, kBlankCharacter);
  vga.fill_plane_bytes(1, 0, kTextMemorySize / 2, kBlankAttribute);
  note_mode_3();
}

void VideoBios::note_mode_3() {
  BiosDataArea& area = data_area();
  area.write8(bda::kVideoMode, kMode3);
  area.write16(bda::kColumns, kColumns);
  area.write16(bda::kPageSize, kMode3PageSize);
  area.write16(bda::kPageStart, 0);
  for (int page = 0; page < kPageCount; ++page) {
    area.write16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * page), 0);
  }
  area.write8(bda::kCursorStartLine, kMode3CursorStart);
  area.write8(bda::kCursorEndLine, kMode3CursorEnd);
  area.write8(bda::kVideoControl, area.read8(bda::kVideoControl) & ~kNoCursorEmulation);
  area.write8(bda::kActivePage, 0);
  area.write16(bda::kCrtcPort, port::kCrtcIndex);
  area.write8(bda::kModeControl, 0x29);
  area.write8(bda::kPaletteValue, 0x30);
  area.write8(bda::kRowsMinusOne, kScanLines / kAdapterFontHeight - 1);
  area.write16(bda::kCharacterHeight, kAdapterFontHeight);
}

void VideoBios::program_mode_3_registers() {
  // The sequencer is held in synchronous reset while the clocking changes, as
  // the card requires.
  write_sequencer(sequencer::kReset, 0x01);
  machine_.out8(port::kMiscOutputWrite, kMode3MiscOutput);
  for (std::uint8_t index = 1; index < kMode3Sequencer.size(); ++index) {
    write_sequencer(index, kMode3Sequencer[index]);
  }
  write_sequencer(sequencer::kReset, kMode3Sequencer[sequencer::kReset]);

  // CRTC 00h-07h are write-protected until bit 7 of 11h is cleared; the table
  // sets it again with its last values.
  write_crtc(crtc::kVerticalRetraceEnd, read_crtc(crtc::kVerticalRetraceEnd) & ~crtc::kProtectBit);
  for (std::uint8_t index = 0; index < kMode3Crtc.size(); ++index) {
    write_crtc(index, kMode3Crtc[index]);
  }

  for (std::uint8_t index = 0; index < kMode3Graphics.size(); ++index) {
    write_graphics(index, kMode3Graphics[index]);
  }

  // Reading input status 1 puts the attribute controller's flip-flop on its
  // index; then index and value alternate on the one port.
  machine_.in8(port::kInputStatus1);
  for (std::uint8_t index = 0; index < kMode3Attribute.size(); ++index) {
    machine_.out8(port::kAttributeController, index);
    machine_.out8(port::kAttributeController, kMode3Attribute[index]);
  }
  machine_.out8(port::kAttributeController, kAttributePaletteAddressSource);
}

void VideoBios::load_default_palette() {
  machine_.out8(port::kDacPixelMask, kMode3PelMask);
  machine_.out8(port::kDacWriteIndex, 0);
  for (int index = 0; index < kEgaPaletteSize; ++index) {
    for (std::uint8_t component : DefaultDacEntry(index)) {
      machine_.out8(port::kDacData, component);
    }
  }
}

void VideoBios::load_glyphs(const std::uint8_t* table, std::uint16_t count, std::uint16_t first,
                            std::uint8_t block, std::uint8_t bytes_per_character) {
  // Plane 2 alone, at A000h, without odd/even addressing; the sequencer is
  // reset around each change of its memory mode.
  write_sequencer(sequencer::kReset, 0x01);
  write_sequencer(sequencer::kMapMask, 0x04);
  write_sequencer(sequencer::kMemoryMode, 0x07);
  write_sequencer(sequencer::kReset, 0x03);
  write_graphics(graphics::kReadMapSelect, 0x02);
  write_graphics(graphics::kGraphicsMode, 0x00);
  write_graphics(graphics::kMiscellaneous, 0x04);

  const std::uint32_t map = kFontWindow + character_map_base(block % kCharacterMapCount);
  for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
    const std::uint32_t character = (first + glyph) & 0xFF;
    for (std::uint32_t line = 0; line < bytes_per_character; ++line) {
      machine_.write8(map + character * kGlyphBytes + line,
                      table[glyph * bytes_per_character + line]);
    }
  }

  // Back to the text-mode access of the mode 3 table: planes 0 and 1 with
  // odd/even at B800h.
  write_sequencer(sequencer::kReset, 0x01);
  write_sequencer(sequencer::kMapMask, kMode3Sequencer[sequencer::kMapMask]);
  write_sequencer(sequencer::kMemoryMode, kMode3Sequencer[sequencer::kMemoryMode]);
  write_sequencer(sequencer::kReset, kMode3Sequencer[sequencer::kReset]);
  write_graphics(graphics::kReadMapSelect, kMode3Graphics[graphics::kReadMapSelect]);
  write_graphics(graphics::kGraphicsMode, kMode3Graphics[graphics::kGraphicsMode]);
  write_graphics(graphics::kMiscellaneous, kMode3Graphics[graphics::kMiscellaneous]);
}

void VideoBios::clear_text_memory() {
  for (std::uint32_t offset = 0; offset < kTextMemorySize; offset += 2) {
    machine_.write8(kTextMemory + offset, kBlankCharacter);
    machine_.write8(kTextMemory + offset + 1, kBlankAttribute);
  }
}

void VideoBios::set_cursor_shape(std::uint8_t start_line, std::uint8_t end_line) {
  const BiosDataArea& area = data_area();
  constexpr std::uint8_t kNotALine = 0xE0;
  const auto height = static_cast<std::uint8_t>(area.read16(bda::kCharacterHeight));
  CursorLines lines{start_line, end_line};
  if ((area.read8(bda::kVideoControl) & kNoCursorEmulation) == 0 && height != 0 &&
      ((start_line | end_line) & kNotALine) == 0) {
    lines = EmulatedCursor(lines, height);
  }
  write_cursor_lines(lines.start, lines.end);
  data_area().write8(bda::kCursorStartLine, start_line);
  data_area().write8(bda::kCursorEndLine, end_line);
}

void VideoBios::write_cursor_lines(std::uint8_t start_line, std::uint8_t end_line) {
  write_crtc(crtc::kCursorStart, start_line);
  write_crtc(crtc::kCursorEnd, end_line);
}

void VideoBios::set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  if (page >= kPageCount)
    return;
  data_area().write16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * page),
                      static_cast<std::uint16_t>(row << 8 | column));
  if (page == data_area().read8(bda::kActivePage))
    write_cursor_location(page);
}

void VideoBios::select_page(std::uint8_t page) {
  if (page >= kPageCount)
    return;
  BiosDataArea& area = data_area();
  const auto page_start = static_cast<std::uint16_t>(page * area.read16(bda::kPageSize));
  area.write8(bda::kActivePage, page);
  area.write16(bda::kPageStart, page_start);
  // The CRTC counts in character positions: two bytes each.
  const auto start_address = static_cast<std::uint16_t>(page_start / 2);
  write_crtc(crtc::kStartAddressHigh, static_cast<std::uint8_t>(start_address >> 8));
  write_crtc(crtc::kStartAddressLow, static_cast<std::uint8_t>(start_address));
  write_cursor_location(page);
}

void VideoBios::write_cursor_location(std::uint8_t page) {
  const BiosDataArea& area = data_area();
  const auto location = static_cast<std::uint16_t>(area.read16(bda::kPageStart) / 2 +
                                                   cursor_row(page) * area.read16(bda::kColumns) +
                                                   cursor_column(page));
  write_crtc(crtc::kCursorLocationHigh, static_cast<std::uint8_t>(location >> 8));
  write_crtc(crtc::kCursorLocationLow, static_cast<std::uint8_t>(location));
}

void VideoBios::write_teletype(std::uint8_t character) {
  if (character == kBell)
    ++bells_rung_;
}

void VideoBios::set_dac_register(std::uint16_t index, std::uint8_t red, std::uint8_t green,
                                 std::uint8_t blue) {
  machine_.out8(port::kDacWriteIndex, static_cast<std::uint8_t>(index));
  machine_.out8(port::kDacData, red & 0x3F);
  machine_.out8(port::kDacData, green & 0x3F);
  machine_.out8(port::kDacData, blue & 0x3F);
}

void VideoBios::load_user_font(const std::uint8_t* table, std::uint16_t count, std::uint16_t first,
                               std::uint8_t block, std::uint8_t bytes_per_character) {
  if (bytes_per_character == 0 || bytes_per_character > kGlyphBytes)
    return;
  load_glyphs(table, count, first, block, bytes_per_character);
  set_character_height(bytes_per_character);
}

void VideoBios::set_character_height(std::uint8_t height) {
  write_crtc(crtc::kMaximumScanLine,
             static_cast<std::uint8_t>((read_crtc(crtc::kMaximumScanLine) & 0xE0) | (height - 1)));

  // As many whole rows as fit in the 400 lines; the display ends after the
  // last of them. For every height from 1 to 32 that end lies between 256 and
  // 511, so its bits 8 and 9 in the overflow register keep their mode 3
  // values and only the low byte changes.
  const std::uint16_t rows = kScanLines / height;
  write_crtc(crtc::kVerticalDisplayEnd, static_cast<std::uint8_t>(rows * height - 1));
  // The font load sets the cursor in the new cell's own lines, unscaled.
  const std::uint8_t cursor_start = CursorStartFor(height);
  const std::uint8_t cursor_end = CursorEndFor(height);
  write_cursor_lines(cursor_start, cursor_end);
  data_area().write8(bda::kCursorStartLine, cursor_start);
  data_area().write8(bda::kCursorEndLine, cursor_end);

  data_area().write8(bda::kRowsMinusOne, static_cast<std::uint8_t>(rows - 1));
  data_area().write16(bda::kCharacterHeight, height);
}

std::uint8_t VideoBios::cursor_row(std::uint8_t page) const {
  return static_cast<std::uint8_t>(
      data_area().read16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * (page % 8))) >> 8);
}

std::uint8_t VideoBios::cursor_column(std::uint8_t page) const {
  return static_cast<std::uint8_t>(
      data_area().read16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * (page % 8))));
}

void VideoBios::write_crtc(std::uint8_t index, std::uint8_t value) {
  machine_.out16(port::kCrtcIndex, static_cast<std::uint16_t>(value << 8 | index));
}

std::uint8_t VideoBios::read_crtc(std::uint8_t index) {
  machine_.out8(port::kCrtcIndex, index);
  return machine_.in8(port::kCrtcData);
}

void VideoBios::write_sequencer(std::uint8_t index, std::uint8_t value) {
  machine_.out16(port::kSequencerIndex, static_cast<std::uint16_t>(value << 8 | index));
}

void VideoBios::write_graphics(std::uint8_t index, std::uint8_t value) {
  machine_.out16(port::kGraphicsIndex, static_cast<std::uint16_t>(value << 8 | index));
}

}  // namespace vel3::machine
