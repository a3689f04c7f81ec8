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
#include <memory>
#include <span>

#include "machine/frame.h"
#include "machine/renderer.h"
#include "machine/text_cells.h"
#include "machine/vga_dac.h"
#include "machine/vga_display_registers.h"
#include "machine/vga_registers.h"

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
  Vga(const Vga&) = delete;
  Vga& operator=(const Vga&) = delete;

  // Power-on state: every register and every plane byte zero.
  void reset();

  std::uint8_t read_port(std::uint16_t port, MachineTime now);
  void write_port(std::uint16_t port, std::uint8_t value, MachineTime now);

  // Real-mode linear addresses; those outside the window the graphics
  // controller maps (memory map select) read as FFh and ignore writes.
  std::uint8_t read_memory(std::uint32_t address);
  // `now` is when the write is made: a frame shows it from the next line the
  // beam begins.
  void write_memory(std::uint32_t address, std::uint8_t value, MachineTime now = 0);

  bool in_vertical_retrace(MachineTime now) const;
  // Presents every frame whose vertical retrace began up to `now`.
  //
  // Frame k starts at k x kFramePeriodNs, with the CRTC start address as
  // latched at the retrace before it and the preset row scan as it stood
  // then; each of its lines shows memory, the other registers and the DAC as
  // they stood when the beam began that line.
  // Call this with the machine time before forwarding each port or memory
  // access made at that time (it costs a comparison when no frame boundary
  // has passed), so that every frame sees exactly the accesses made before
  // its start and its retrace. The frame passed to `present` is valid only
  // during that call; its picture is rendered only if the front end asks for
  // it and the picture differs from the last one rendered.
  void advance_to(MachineTime now, FrontEnd& front_end);

  // The 25 rows of 80 cells the display shows, character then attribute, taken
  // as the renderer takes them: start address, preset row scan rounded to
  // whole rows, line compare. Like render(), it reads the current registers.
  std::array<std::uint8_t, 4000> visible_cells() const;

  // Renders the current state as a frame (for tools and tests): the
  // registers and DAC as they stand now, the blink phases of the frame in
  // progress.
  void render(FramePixels rgba) const;
  void render(FrameImage& image) const { render(image.rgba); }
  // The same frame as each pixel's text colour (see render_frame_indices);
  // returns the pixels its values stand for.
  IndexedColours render_indices(FrameIndices indices) const;

  // The cells the display shows now, as a frame numbered `frame_number` (whose
  // blink phase they take) would show them: start address, preset row scan
  // and line compare as visible_cells() takes them.
  TextCellView text_cells(std::uint64_t frame_number) const;

  // The registers (with the start address as it stands, not as latched) and
  // the DAC table now: for the screen's words and for tests; front ends that
  // draw cells read them through text_cells().
  DisplayRegisters display_registers() const;
  const DacColours& dac_colours() const;

  // Whether the blink phases turning at `frame` would change the picture of
  // the adapter as it stands now (see vga_blink.h).
  bool blink_turn_changes_picture(std::uint64_t frame) const;

  // The registers as they stand, and set at once (for a machine that starts
  // in the state a mode set leaves without running it, before its first
  // frame: a frame in progress does not see the change on its own lines).
  AdapterRegisters registers() const;
  void set_registers(const AdapterRegisters& registers);
  // DAC entries 0 to entries.size() - 1 and the pel mask, as writing them
  // through the ports from entry 0 on before the first frame leaves the DAC:
  // the write index after the last of them.
  void set_dac_entries(std::span<const DacColour> entries, std::uint8_t pel_mask);

  // Direct plane access. In the text modes character i is plane 0 byte i and
  // its attribute plane 1 byte i (see vga_memory.h on odd/even addressing);
  // character map n starts at plane 2 byte character_map_base(n) (text_cells.h).
  std::uint8_t plane_byte(int plane, std::uint16_t offset) const;
  void set_plane_byte(int plane, std::uint16_t offset, std::uint8_t value);
  // Many bytes from `offset` on, as set_plane_byte sets each; they must end
  // within the plane.
  void set_plane_bytes(int plane, std::uint16_t offset, std::span<const std::uint8_t> bytes);
  void fill_plane_bytes(int plane, std::uint16_t offset, std::uint16_t count, std::uint8_t value);

 private:
  struct State;
  class Frame;
  std::unique_ptr<State> state_;
};

}  // namespace vel3::machine
