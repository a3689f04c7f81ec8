#pragma once

// One line of text per presented frame, for following a run's effects without
// looking at pictures:
//
//   <time ms> start=<hex> preset=<lines> compare=<line> hash=<hex>
//
// The time is when the frame's retrace began, in milliseconds with three
// decimals; the CRTC start address, preset row scan and line compare (all ten
// bits) are the registers as the program has left them when that retrace
// begins; the hash is FNV-1a (64 bits) of the frame's pixels.

#include <cstdint>
#include <string>

#include "machine/frame.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

std::uint64_t HashFrame(const machine::FrameImage& image);

// Reads the registers through the CRTC's own ports and puts its index back,
// so the program sees no change.
std::string TraceLine(const machine::PresentedFrame& frame, machine::Vga& vga,
                      std::uint64_t frame_hash);

}  // namespace vel3::frontends
