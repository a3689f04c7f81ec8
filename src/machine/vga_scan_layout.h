#pragma once

// What each of the 400 shown scan lines draws: the cell address its character
// row starts at and the glyph line (row scan) within that row. This is where
// start address, preset row scan, character height, row pitch and the line
// compare split meet.

#include <array>
#include <cstdint>
#include <optional>

#include "machine/frame.h"
#include "machine/text_cells.h"
#include "machine/vga_display_registers.h"
#include "machine/vga_memory.h"
#include "machine/vga_timing.h"

namespace vel3::machine {

struct ScanLineSource {
  std::uint16_t row_address = 0;
  std::uint8_t row_scan = 0;

  bool operator==(const ScanLineSource&) const = default;
};

// The CRTC's row address and row scan counters as the beam goes down a
// frame: they start from the start address and preset row scan the frame
// began with, and each line steps them by the registers as they stand when
// that line is drawn.
class ScanLineCounter {
 public:
  explicit ScanLineCounter(const DisplayRegisters& at_frame_start);

  ScanLineSource source() const { return source_; }
  // Steps past `line`, just drawn with `crtc`. Returns whether the display
  // split after it: the next line is drawn from address 0, glyph line 0.
  bool step(int line, const CrtcRegisters& crtc);

 private:
  ScanLineSource source_;
  int row_scan_ = 0;
};

using ScanLayout = std::array<ScanLineSource, kShownLines>;

ScanLayout lay_out_scan_lines(const DisplayRegisters& registers);

// The lines of a frame laid out as `layout` that show any of `cells`; none
// when no line does.
std::optional<FrameLines> lines_showing(const ScanLayout& layout, CellSpan cells);

// The shown line after which the frame started over at address 0, or -1 when
// it did not split.
int split_line_of_frame(const FrameRegisters& registers);

// The 25 x 80 cells, character then attribute, that the screen shows, each
// screen row taken from the scan line at its middle: a preset row scan of
// half a row or more shows the next row, and a row whose middle lies below
// the split comes from the rows at address 0.
std::array<std::uint8_t, kTextRows * kTextColumns * 2> shown_cells(const ScanLayout& layout,
                                                                   const Planes& planes);

}  // namespace vel3::machine
