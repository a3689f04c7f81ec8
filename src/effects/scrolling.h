#pragma once

// Smooth vertical hardware scrolling and the split-screen sine wipe, worked
// through the CRT controller: nothing here copies a cell.

#include <cstdint>

namespace vel3::effects {

// Scroll position in scan lines; the step counter of ScrollOut and ScrollIn.
extern std::uint16_t ScrollPos;

// Shows video memory scrolled down by `lines` scan lines, in step with the
// vertical retrace.
void SetScroll(std::uint16_t lines);
void ScrollOut();
void ScrollIn();
void SetLineCompare(std::uint16_t value);
void SetStartAddress(std::uint16_t value);
// The 400-frame wipe: the picture at offset 8000 is uncovered from the top.
void SineWipe();
void WipeReveal();

}  // namespace vel3::effects
