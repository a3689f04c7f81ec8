#pragma once

// The picture as the window's texture holds it: the frame's 400 lines
// stretched, nearest line first, to the picture's shape at scale 1 (540
// lines for the monitor's shape, 400 with square pixels), so that what is
// left to the renderer is scaling by whole numbers. Only the lines that
// changed since the last frame are written again.

#include <optional>

#include "machine/frame.h"

namespace vel3::frontends {

// Inclusive.
struct LineRange {
  int first = 0;
  int last = 0;

  bool operator==(const LineRange&) const = default;
};

// The frame line that texture line `line` of a texture `height` lines tall shows.
int FrameLineShownAt(int line, int height);

// The texture lines that show frame lines `frame_lines`.
LineRange TextureLinesShowing(LineRange frame_lines, int height);

// The frame lines in which `a` and `b` differ, if any.
std::optional<LineRange> ChangedLines(const machine::FrameImage& a, const machine::FrameImage& b);

}  // namespace vel3::frontends
