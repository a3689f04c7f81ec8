#pragma once

// One line of text per presented frame, for following a run's effects without
// looking at pictures:
//
//   <time ms> start=<hex> preset=<lines> compare=<line> dac0=<r>,<g>,<b> hash=<hex>
//
// Each says what the frame showed. The time is when the frame's retrace
// began, in milliseconds with three decimals; start and preset are the CRTC
// start address and preset row scan the frame was drawn with (the start
// address latched at the retrace before it); compare is the shown line after
// which the frame split, or the line compare value (all ten bits) it began
// with when it did not split; dac0 is DAC entry 0 (0-63 each) at the frame's
// first line, the colour that black shows and that the flashes change; the
// hash is XXH3 (64 bits) of what the frame's picture is drawn from (the cells
// of the rows it shows, the character maps, registers, line colours and blink
// phases), which costs a small part of drawing it: frames with the same hash
// show the same picture.

#include <cstdint>
#include <string>

#include "machine/frame.h"

namespace vel3::frontends {

std::uint64_t HashFrame(const machine::PresentedFrame& frame);

std::string TraceLine(const machine::PresentedFrame& frame, std::uint64_t frame_hash);

}  // namespace vel3::frontends
