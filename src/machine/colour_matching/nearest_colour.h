#pragma once

// The nearest text colour of any colour, and the nearest colour of xterm's
// 256, by one measure of how different two colours look: the CIEDE2000
// difference between them in CIELAB, sRGB assumed. Everything that maps a
// colour to the text mode's (the terminal, the importers) maps it here, so a
// colour maps the same everywhere.

#include <cstdint>

#include "machine/text_colours.h"

namespace vel3::machine {

// A set of text colours: bit n for colour n.
using TextColourSet = std::uint16_t;
inline constexpr TextColourSet kAllTextColours = 0xFFFF;

// The text colour (0-15) of `candidates` (not empty) that looks most like
// `colour` as the default palette shows them (kDefaultTextColours). Ties go
// to the lower number, so an exact text colour always maps to itself.
std::uint8_t NearestTextColour(const Rgb& colour, TextColourSet candidates = kAllTextColours);

// The colour of xterm's cube and grey ramp (16-255, XtermColour) that looks
// most like `colour`; ties go to the lower number. Colours 0-15 are left out:
// every terminal has its own idea of them.
std::uint8_t NearestXtermColour(const Rgb& colour);

}  // namespace vel3::machine
