#pragma once

// The few lines of live text the magazine draws over its pictures: colour-coded
// labels, a centred line, the looping scroller, the spinning caption pair, and
// cursor placement and shape.

#include <cstdint>

#include "platform/str.h"

namespace vel3::effects {

using platform::Str255;

void WritePiped(Str255 s);
void WriteCentered(Str255 s, std::uint8_t row);
void FlushKeys();
void Marquee(std::int16_t x1, std::int16_t x2, std::int16_t row, Str255 s);
Str255 RotateRight(Str255 s);
Str255 RotateLeft(Str255 s);
void SpinPair(Str255 a, Str255 b, std::int8_t x, std::int8_t y);
void GotoCell(std::int8_t column, std::int8_t row);
void HideCursor();
void ShowCursor();

}  // namespace vel3::effects
