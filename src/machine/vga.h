#pragma once

// The VGA adapter at register level: sequencer, graphics controller, CRT
// controller, attribute controller, DAC, miscellaneous output and input status,
// four 64 KB memory planes behind the A0000h-BFFFFh window, and the frame
// timing of mode 3 (28.322 MHz dot clock, 900 dots x 449 lines: 70.087 Hz).
//
// The adapter knows nothing of the BIOS: a mode set is a sequence of register
// writes made by the video BIOS, as on the real card.

#include <array>
#include <cstdint>

#include "machine/frame.h"

namespace vel3::machine {

class FrontEnd;

class Vga {
 public:
  static constexpr int kPlaneCount = 4;
  static constexpr int kPlaneSize = 64 * 1024;
  // Length of one frame (449 lines of 900 dots at 28.322 MHz), in nanoseconds.
  static constexpr double kFramePeriodNs = 900.0 * 449.0 * 1e9 / 28'322'000.0;

  Vga();
  ~Vga();

  // Power-on state: every register and every plane byte zero.
  void reset();

  std::uint8_t read_port(std::uint16_t port, MachineTime now);
  void write_port(std::uint16_t port, std::uint8_t value, MachineTime now);

  // Real-mode linear addresses; those outside the window the graphics
  // controller maps (memory map select) read as FFh and ignore writes.
  std::uint8_t read_memory(std::uint32_t address);
  void write_memory(std::uint32_t address, std::uint8_t value);

  bool in_vertical_retrace(MachineTime now) const;
  // Presents every frame whose vertical retrace began up to `now`.
  void advance_to(MachineTime now, FrontEnd& front_end);

  // The 25 rows of 80 cells the display shows, character then attribute, taken
  // as the renderer takes them: start address, preset row scan rounded to
  // whole rows, line compare.
  std::array<std::uint8_t, 4000> visible_cells() const;

  // Renders the current state as a frame (for tools and tests).
  void render(FrameImage& image) const;

  std::uint8_t plane_byte(int plane, std::uint16_t offset) const;
  void set_plane_byte(int plane, std::uint16_t offset, std::uint8_t value);

 private:
  struct State;
  State* state_;
};

}  // namespace vel3::machine
