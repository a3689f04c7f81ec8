#pragma once

// The registers that shape the picture, as the adapter holds them while it
// draws one frame: taken when the frame starts, with the CRTC start address as
// latched at the vertical retrace before it.

#include <cstdint>
#include <span>

#include "machine/vga_registers.h"

namespace vel3::machine {

struct DisplayRegisters {
  SequencerRegisters sequencer;
  CrtcRegisters crtc;
  AttributeRegisters attribute;
  std::uint8_t pel_mask = 0;
  std::uint16_t start_address = 0;

  bool operator==(const DisplayRegisters&) const = default;
};

// Whether `a` and `b` draw the same picture from the same memory: they are
// equal but for the shape and place of a cursor that both hide.
inline bool draw_alike(const DisplayRegisters& a, const DisplayRegisters& b) {
  if (!a.crtc.cursor_hidden() || !b.crtc.cursor_hidden())
    return a == b;
  DisplayRegisters b_with_the_cursor_of_a = b;
  b_with_the_cursor_of_a.crtc.cursor_start = a.crtc.cursor_start;
  b_with_the_cursor_of_a.crtc.cursor_end = a.crtc.cursor_end;
  b_with_the_cursor_of_a.crtc.cursor_location_high = a.crtc.cursor_location_high;
  b_with_the_cursor_of_a.crtc.cursor_location_low = a.crtc.cursor_location_low;
  return a == b_with_the_cursor_of_a;
}

// The registers as a program changed them while the beam drew a frame: from
// shown line `line` (1-399) on. The start address stays the latched one.
struct RegisterChange {
  int line = 0;
  DisplayRegisters registers;
};

// A frame's registers: those it started with and the changes in ascending
// line order.
struct FrameRegisters {
  const DisplayRegisters& at_start;
  std::span<const RegisterChange> changes;
};

}  // namespace vel3::machine
