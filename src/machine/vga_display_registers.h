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
