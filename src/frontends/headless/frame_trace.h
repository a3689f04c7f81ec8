#pragma once

// One line of text per presented frame, for following a run's effects without
// looking at pictures:
//
//   <time ms> start=<hex> preset=<lines> compare=<line> dac0=<r>,<g>,<b> hash=<hex>
//
// The time is when the frame's retrace began, in milliseconds with three
// decimals; the CRTC start address, preset row scan and line compare (all ten
// bits) are the registers as the program has left them when that retrace
// begins; dac0 is DAC entry 0 (0-63 each), the colour that black shows and
// that the flashes change; the hash is XXH3 (64 bits) of the frame's pixels.

#include <cstdint>
#include <string>

#include "machine/frame.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

std::uint64_t HashFrame(const machine::FrameImage& image);

std::string TraceLine(const machine::PresentedFrame& frame, const machine::Vga& vga,
                      std::uint64_t frame_hash);

}  // namespace vel3::frontends
