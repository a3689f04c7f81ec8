#pragma once

// The adapter's register files, each register named by what it is. The index
// a program puts into a controller's index port appears only in the tables
// below, one table per controller, in index order.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vel3::machine {

struct SequencerRegisters {
  std::uint8_t reset = 0;
  std::uint8_t clocking_mode = 0;
  std::uint8_t map_mask = 0;
  std::uint8_t character_map_select = 0;
  std::uint8_t memory_mode = 0;

  bool eight_dot_characters() const { return (clocking_mode & 0x01) != 0; }
  bool screen_off() const { return (clocking_mode & 0x20) != 0; }
  // Host writes to an even address go to planes 0 and 2, to an odd one to 1 and 3.
  bool odd_even_writes() const { return (memory_mode & 0x04) == 0; }
  bool chain_four() const { return (memory_mode & 0x08) != 0; }
  // The map that cells with attribute bit 3 clear (plain) or set (bright) use.
  int plain_character_map() const {
    return (character_map_select & 0x03) | ((character_map_select & 0x10) >> 2);
  }
  int bright_character_map() const {
    return ((character_map_select & 0x0C) >> 2) | ((character_map_select & 0x20) >> 3);
  }

  bool operator==(const SequencerRegisters&) const = default;
};

inline constexpr std::array kSequencerRegisterByIndex = {
    &SequencerRegisters::reset,                 // 00h
    &SequencerRegisters::clocking_mode,         // 01h
    &SequencerRegisters::map_mask,              // 02h
    &SequencerRegisters::character_map_select,  // 03h
    &SequencerRegisters::memory_mode,           // 04h
};

struct GraphicsRegisters {
  std::uint8_t set_reset = 0;
  std::uint8_t enable_set_reset = 0;
  std::uint8_t color_compare = 0;
  std::uint8_t data_rotate = 0;
  std::uint8_t read_map_select = 0;
  std::uint8_t mode = 0;
  std::uint8_t miscellaneous = 0;
  std::uint8_t color_dont_care = 0;
  std::uint8_t bit_mask = 0;

  int rotate_count() const { return data_rotate & 0x07; }
  enum class LogicalOperation { kReplace, kAnd, kOr, kXor };
  LogicalOperation logical_operation() const {
    return static_cast<LogicalOperation>((data_rotate >> 3) & 0x03);
  }
  int write_mode() const { return mode & 0x03; }
  // Write mode 0 with nothing in its way: no rotation, no set/reset, no
  // logical operation and every bit let through, so that each plane written
  // takes the host's byte as it comes.
  bool writes_bytes_as_they_come() const {
    return write_mode() == 0 && (data_rotate & 0x1F) == 0 && (enable_set_reset & 0x0F) == 0 &&
           bit_mask == 0xFF;
  }
  // Host reads from an odd address come from plane 1 (or 3), even ones from 0 (or 2).
  bool odd_even_reads() const { return (mode & 0x10) != 0; }
  // The host address bit 0 selects a plane instead of a byte within it.
  bool chain_odd_even() const { return (miscellaneous & 0x02) != 0; }
  int memory_map() const { return (miscellaneous >> 2) & 0x03; }

  bool operator==(const GraphicsRegisters&) const = default;
};

inline constexpr std::array kGraphicsRegisterByIndex = {
    &GraphicsRegisters::set_reset,         // 00h
    &GraphicsRegisters::enable_set_reset,  // 01h
    &GraphicsRegisters::color_compare,     // 02h
    &GraphicsRegisters::data_rotate,       // 03h
    &GraphicsRegisters::read_map_select,   // 04h
    &GraphicsRegisters::mode,              // 05h
    &GraphicsRegisters::miscellaneous,     // 06h
    &GraphicsRegisters::color_dont_care,   // 07h
    &GraphicsRegisters::bit_mask,          // 08h
};

struct CrtcRegisters {
  std::uint8_t horizontal_total = 0;
  std::uint8_t horizontal_display_end = 0;
  std::uint8_t start_horizontal_blanking = 0;
  std::uint8_t end_horizontal_blanking = 0;
  std::uint8_t start_horizontal_retrace = 0;
  std::uint8_t end_horizontal_retrace = 0;
  std::uint8_t vertical_total = 0;
  std::uint8_t overflow = 0;
  std::uint8_t preset_row_scan = 0;
  std::uint8_t maximum_scan_line = 0;
  std::uint8_t cursor_start = 0;
  std::uint8_t cursor_end = 0;
  std::uint8_t start_address_high = 0;
  std::uint8_t start_address_low = 0;
  std::uint8_t cursor_location_high = 0;
  std::uint8_t cursor_location_low = 0;
  std::uint8_t vertical_retrace_start = 0;
  std::uint8_t vertical_retrace_end = 0;
  std::uint8_t vertical_display_end = 0;
  std::uint8_t offset = 0;
  std::uint8_t underline_location = 0;
  std::uint8_t start_vertical_blanking = 0;
  std::uint8_t end_vertical_blanking = 0;
  std::uint8_t mode_control = 0;
  std::uint8_t line_compare = 0;

  std::uint16_t start_address() const {
    return static_cast<std::uint16_t>(start_address_high << 8 | start_address_low);
  }
  std::uint16_t cursor_location() const {
    return static_cast<std::uint16_t>(cursor_location_high << 8 | cursor_location_low);
  }
  int preset_row_scan_lines() const { return preset_row_scan & 0x1F; }
  // The last row-scan line of a character row: the character height less one.
  int maximum_row_scan() const { return maximum_scan_line & 0x1F; }
  // Ten bits: the low eight here, bit 8 in overflow bit 4, bit 9 in maximum scan line bit 6.
  int line_compare_line() const {
    return line_compare | (overflow & 0x10) << 4 | (maximum_scan_line & 0x40) << 3;
  }
  bool cursor_disabled() const { return (cursor_start & 0x20) != 0; }
  int cursor_start_line() const { return cursor_start & 0x1F; }
  int cursor_end_line() const { return cursor_end & 0x1F; }
  // Switched off, or starting below its end line: on no glyph line.
  bool cursor_hidden() const {
    return cursor_disabled() || cursor_start_line() > cursor_end_line();
  }
  // Registers 00h-07h ignore writes while vertical retrace end bit 7 is set,
  // except the line compare bit of the overflow register.
  bool registers_protected() const { return (vertical_retrace_end & 0x80) != 0; }
  // Cells from one character row to the next: the offset counts words, two
  // cells in the text modes' word addressing.
  int row_pitch_cells() const { return offset * 2; }

  bool operator==(const CrtcRegisters&) const = default;
};

inline constexpr std::array kCrtcRegisterByIndex = {
    &CrtcRegisters::horizontal_total,           // 00h
    &CrtcRegisters::horizontal_display_end,     // 01h
    &CrtcRegisters::start_horizontal_blanking,  // 02h
    &CrtcRegisters::end_horizontal_blanking,    // 03h
    &CrtcRegisters::start_horizontal_retrace,   // 04h
    &CrtcRegisters::end_horizontal_retrace,     // 05h
    &CrtcRegisters::vertical_total,             // 06h
    &CrtcRegisters::overflow,                   // 07h
    &CrtcRegisters::preset_row_scan,            // 08h
    &CrtcRegisters::maximum_scan_line,          // 09h
    &CrtcRegisters::cursor_start,               // 0Ah
    &CrtcRegisters::cursor_end,                 // 0Bh
    &CrtcRegisters::start_address_high,         // 0Ch
    &CrtcRegisters::start_address_low,          // 0Dh
    &CrtcRegisters::cursor_location_high,       // 0Eh
    &CrtcRegisters::cursor_location_low,        // 0Fh
    &CrtcRegisters::vertical_retrace_start,     // 10h
    &CrtcRegisters::vertical_retrace_end,       // 11h
    &CrtcRegisters::vertical_display_end,       // 12h
    &CrtcRegisters::offset,                     // 13h
    &CrtcRegisters::underline_location,         // 14h
    &CrtcRegisters::start_vertical_blanking,    // 15h
    &CrtcRegisters::end_vertical_blanking,      // 16h
    &CrtcRegisters::mode_control,               // 17h
    &CrtcRegisters::line_compare,               // 18h
};
inline constexpr std::uint8_t kCrtcOverflowIndex = 0x07;
inline constexpr std::uint8_t kCrtcLastProtectedIndex = 0x07;
inline constexpr std::uint8_t kOverflowLineCompareBit = 0x10;

struct AttributeRegisters {
  // Indexes 00h-0Fh: the DAC entry (six bits) for each of the 16 text colours.
  std::array<std::uint8_t, 16> palette{};
  std::uint8_t mode_control = 0;
  std::uint8_t overscan_color = 0;
  std::uint8_t color_plane_enable = 0;
  std::uint8_t horizontal_pel_panning = 0;
  std::uint8_t color_select = 0;

  // Characters C0h-DFh repeat their eighth column in the ninth.
  bool line_graphics() const { return (mode_control & 0x04) != 0; }
  // Attribute bit 7 blinks the foreground instead of brightening the background.
  bool blink_enabled() const { return (mode_control & 0x08) != 0; }
  // Palette bits 5-4 come from colour select bits 1-0 instead.
  bool color_select_bits_5_4() const { return (mode_control & 0x80) != 0; }

  bool operator==(const AttributeRegisters&) const = default;
};

inline constexpr std::size_t kAttributePaletteSize = 16;
// The registers after the palette, from index 10h on.
inline constexpr std::array kAttributeRegisterByIndexFrom10h = {
    &AttributeRegisters::mode_control,            // 10h
    &AttributeRegisters::overscan_color,          // 11h
    &AttributeRegisters::color_plane_enable,      // 12h
    &AttributeRegisters::horizontal_pel_panning,  // 13h
    &AttributeRegisters::color_select,            // 14h
};

// Every register a program reaches through the adapter's ports but the
// DAC's: the register files, miscellaneous output, the controllers' index
// registers and the attribute controller's flip-flop.
struct AdapterRegisters {
  SequencerRegisters sequencer;
  GraphicsRegisters graphics;
  CrtcRegisters crtc;
  AttributeRegisters attribute;
  std::uint8_t miscellaneous_output = 0;
  std::uint8_t sequencer_index = 0;
  std::uint8_t graphics_index = 0;
  std::uint8_t crtc_index = 0;
  // Bits 4-0 select the register; bit 5 (palette address source) is kept
  // for reading back only.
  std::uint8_t attribute_index = 0;
  // The attribute controller's flip-flop: its next write to 3C0h is data.
  bool attribute_expects_data = false;

  bool operator==(const AdapterRegisters&) const = default;
};

// The register a controller's index selects, or null for an index it lacks.
template <typename Registers, std::size_t kCount>
std::uint8_t* register_at(Registers& registers,
                          const std::array<std::uint8_t Registers::*, kCount>& table,
                          std::uint8_t index) {
  return index < kCount ? &(registers.*table[index]) : nullptr;
}

inline std::uint8_t* attribute_register_at(AttributeRegisters& registers, std::uint8_t index) {
  if (index < kAttributePaletteSize) {
    return &registers.palette[index];
  }
  return register_at(registers, kAttributeRegisterByIndexFrom10h,
                     static_cast<std::uint8_t>(index - kAttributePaletteSize));
}

}  // namespace vel3::machine
