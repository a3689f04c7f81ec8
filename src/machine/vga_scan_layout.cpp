#include "machine/vga_scan_layout.h"

namespace vel3::machine {

ScanLayout lay_out_scan_lines(const DisplayRegisters& registers) {
  const CrtcRegisters& crtc = registers.crtc;
  const int maximum_row_scan = crtc.maximum_row_scan();
  const int split_line = crtc.line_compare_line();
  ScanLayout layout{};
  std::uint16_t row_address = registers.start_address;
  int row_scan = crtc.preset_row_scan_lines();
  for (int line = 0; line < kShownLines; ++line) {
    layout[line] = {row_address, static_cast<std::uint8_t>(row_scan)};
    if (line == split_line) {
      // The line after the compare line starts over at address 0, glyph line
      // 0; the preset row scan belongs to the top part only.
      row_address = 0;
      row_scan = 0;
    } else if (row_scan == maximum_row_scan) {
      row_address = static_cast<std::uint16_t>(row_address + crtc.row_pitch_cells());
      row_scan = 0;
    } else {
      // The row scan counter has five bits: a preset row scan beyond the
      // character height counts on to 31 and wraps before the row ends.
      row_scan = (row_scan + 1) & 0x1F;
    }
  }
  return layout;
}

std::array<std::uint8_t, kTextRows * kTextColumns * 2> shown_cells(const ScanLayout& layout,
                                                                   const Planes& planes) {
  constexpr int kLinesPerRow = kShownLines / kTextRows;
  std::array<std::uint8_t, kTextRows * kTextColumns * 2> cells{};
  for (int row = 0; row < kTextRows; ++row) {
    const std::uint16_t row_address = layout[row * kLinesPerRow + kLinesPerRow / 2].row_address;
    for (int column = 0; column < kTextColumns; ++column) {
      const auto address = static_cast<std::uint16_t>(row_address + column);
      const int cell = row * kTextColumns + column;
      cells[cell * 2] = planes[0][address];
      cells[cell * 2 + 1] = planes[1][address];
    }
  }
  return cells;
}

}  // namespace vel3::machine
