#pragma once

// The video BIOS (interrupt 10h), built the way a ROM BIOS is: every function
// is a sequence of port and memory accesses on the machine's bus, and its
// bookkeeping lives in the BIOS data area. It knows only mode 3, the 80x25
// colour text mode, which is the only mode the machine's programs use.

#include <cstdint>

namespace vel3::machine {

class BiosDataArea;
class Machine;

class VideoBios {
 public:
  explicit VideoBios(Machine& machine) : machine_(machine) {}

  // 00h. Mode 3 programs the adapter with the standard register values, loads
  // the default palette and the adapter's own font, clears all of text memory
  // and homes the cursors. Other modes are not supported and change nothing.
  void set_video_mode(std::uint8_t mode);
  // What set_video_mode(3) leaves on an adapter fresh from power-on (every
  // register and byte zero) and in the data area, set at once instead of
  // through the ports and the memory window: the power-on self test's mode set.
  void start_in_mode_3();
  // 01h. The BIOS data area keeps the lines as given. While cursor emulation
  // is on (bit 0 of 0040:0087 clear, as after a mode set) they are taken as
  // lines of a CGA's 8-line cell and scaled to the character height before
  // they reach the CRTC; a start line with bit 5 or 6 set (hidden) or a
  // value beyond line 31 passes unchanged.
  void set_cursor_shape(std::uint8_t start_line, std::uint8_t end_line);
  // 02h.
  void set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column);
  // 05h.
  void select_page(std::uint8_t page);
  // 0Eh. Only the bell (07h) is handled: it is counted for front ends to
  // sound; the program writes its text into video memory itself, so every
  // other character is ignored.
  void write_teletype(std::uint8_t character);
  // 10h/10h.
  void set_dac_register(std::uint16_t index, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue);
  // 11h/10h. Loads the glyphs into character map `block` and makes the
  // character cell `bytes_per_character` lines high.
  void load_user_font(const std::uint8_t* table, std::uint16_t count, std::uint16_t first,
                      std::uint8_t block, std::uint8_t bytes_per_character);

  std::uint8_t cursor_row(std::uint8_t page) const;
  std::uint8_t cursor_column(std::uint8_t page) const;
  // How often the bell has rung since power-on.
  std::uint64_t bells_rung() const { return bells_rung_; }
  void reset() { bells_rung_ = 0; }

 private:
  // The data area's record of mode 3 as the mode set leaves it.
  void note_mode_3();
  void program_mode_3_registers();
  void load_default_palette();
  void load_glyphs(const std::uint8_t* table, std::uint16_t count, std::uint16_t first,
                   std::uint8_t block, std::uint8_t bytes_per_character);
  void clear_text_memory();
  void set_character_height(std::uint8_t height);
  void write_cursor_lines(std::uint8_t start_line, std::uint8_t end_line);
  void write_cursor_location(std::uint8_t page);
  void write_crtc(std::uint8_t index, std::uint8_t value);
  std::uint8_t read_crtc(std::uint8_t index);
  void write_sequencer(std::uint8_t index, std::uint8_t value);
  void write_graphics(std::uint8_t index, std::uint8_t value);

  BiosDataArea& data_area() const;

  Machine& machine_;
  std::uint64_t bells_rung_ = 0;
};

}  // namespace vel3::machine
