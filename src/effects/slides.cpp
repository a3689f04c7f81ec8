/*
 * Moves the text picture in video memory sideways one column at a time, as character and attribute
 * byte pairs. Each shift copies every row by one cell and then blanks the column left free, so 80
 * shifts empty the screen. There is no delay here: a slide runs as fast as the copies do.
 */
#include "effects/slides.h"

#include "platform/platform.h"

namespace vel3::effects {

using namespace vel3::platform;

namespace {

constexpr std::uint8_t kBlank = 0x20;

void CopyCell(int from_column, int to_column, int row) {
  const VideoPointer from = VideoMemory + CellOffset(from_column, row);
  const VideoPointer to = VideoMemory + CellOffset(to_column, row);
  to[1] = from[1];
  to[0] = from[0];
}

void FillColumn(int column, std::uint8_t bg, std::uint8_t fg) {
  const auto attribute = static_cast<std::uint8_t>(bg * 16 + fg);
  for (int row = SlideRegion.y1; row <= SlideRegion.y2; ++row) {
    const VideoPointer cell = VideoMemory + CellOffset(column, row);
    cell[0] = kBlank;
    cell[1] = attribute;
  }
}

}  // namespace

const Region SlideRegion{1, 1, 80, 25};

void ClearVideo() {
  for (std::uint32_t offset = 0; offset < VideoPointer::kSizeBytes; ++offset) {
    VideoMemory[offset] = 0;
  }
}

void ShiftLeft(std::uint8_t bg, std::uint8_t fg) {
  for (int row = SlideRegion.y1; row <= SlideRegion.y2; ++row) {
    // Goes left to right so that each cell is read before it is overwritten; the other way would
    // smear the last column across the row.
    for (int column = SlideRegion.x1; column <= SlideRegion.x2 - 1; ++column) {
      CopyCell(column + 1, column, row);
    }
  }
  FillColumn(SlideRegion.x2, bg, fg);
}

void ShiftRight(std::uint8_t bg, std::uint8_t fg) {
  for (int row = SlideRegion.y1; row <= SlideRegion.y2; ++row) {
    // Runs from the right edge down for the same reason, mirrored.
    for (int column = SlideRegion.x2; column >= SlideRegion.x1 + 1; --column) {
      CopyCell(column - 1, column, row);
    }
  }
  FillColumn(SlideRegion.x1, bg, fg);
}

void SlideLeft() {
  for (int step = 0; step < 80; ++step)
    ShiftLeft(0, 0);
}

void SlideRight() {
  for (int step = 0; step < 80; ++step)
    ShiftRight(0, 0);
}

}  // namespace vel3::effects
