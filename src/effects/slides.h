#pragma once

// Column slides and the video clear, working straight on the cells of page 0.

#include <cstdint>

namespace vel3::effects {

struct Region {
  std::uint8_t x1, y1, x2, y2;
};

// The rectangle the slides move: the whole of page 0.
extern const Region SlideRegion;

void ClearVideo();
void ShiftLeft(std::uint8_t bg, std::uint8_t fg);
void ShiftRight(std::uint8_t bg, std::uint8_t fg);
void SlideLeft();
void SlideRight();

}  // namespace vel3::effects
