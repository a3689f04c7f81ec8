#pragma once

// The registers that shape the picture, as the adapter holds them while it
// draws one frame: taken when the frame starts, with the CRTC start address as
// latched at the vertical retrace before it.

#include <cstdint>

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

}  // namespace vel3::machine
