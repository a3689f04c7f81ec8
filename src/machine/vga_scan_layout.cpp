#include "machine/vga_scan_layout.h"

#include <optional>

namespace vel3::machine {

ScanLineCounter::ScanLineCounter(const DisplayRegisters& at_frame_start)
    : source_{at_frame_start.start_address,
              static_cast<std::uint8_t>(at_frame_start.crtc.preset_row_scan_lines())},
      row_scan_(at_frame_start.crtc.preset_row_scan_lines()) {}

bool ScanLineCounter::step(int line, const CrtcRegisters& crtc) {
  if (line == crtc.line_compare_line()) {
    // The line after the compare line starts over at address 0, glyph line
    // 0; the preset row scan belongs to the top part only.
    source_.row_address = 0;
    row_scan_ = 0;
  } else if (row_scan_ == crtc.maximum_row_scan()) {
    source_.row_address = static_cast<std::uint16_t>(source_.row_address + crtc.row_pitch_cells());
    row_scan_ = 0;
  } else {
    // The row scan counter has five bits: a preset row scan beyond the
    // character height counts on to 31 and wraps before the row ends.
    row_scan_ = (row_scan_ + 1) & 0x1F;
  }
  source_.row_scan = static_cast<std::uint8_t>(row_scan_);
  return line == crtc.line_compare_line();
}

ScanLayout lay_out_scan_lines(const DisplayRegisters& registers) {
  // A still screen is asked for its layout each time its cursor or its
  // blinking turns, with the same registers: the last layout is kept.
  thread_local std::optional<DisplayRegisters> last_registers;
  thread_local ScanLayout last_layout{};
  if (last_registers && *last_registers == registers)
    return last_layout;
  ScanLayout layout{};
  ScanLineCounter counter(registers);
  for (int line = 0; line < kShownLines; ++line) {
    layout[line] = counter.source();
    counter.step(line, registers.crtc);
  }
  last_registers = registers;
  last_layout = layout;
  return layout;
}

std::optional<FrameLines> lines_showing(const ScanLayout& layout, CellSpan cells) {
  std::optional<FrameLines> lines;
  for (int line = 0; line < kShownLines; ++line) {
    // A row near the end of the planes goes on at their start.
    const int row_first = layout[line].row_address;
    const int row_last = row_first + kTextColumns - 1;
    const bool shows = (cells.first <= row_last && cells.last >= row_first) ||
                       cells.first + kPlaneBytes <= row_last;
    if (shows) {
      lines = FrameLines{lines ? lines->first : line, line};
    }
  }
  return lines;
}

int split_line_of_frame(const FrameRegisters& registers) {
  ScanLineCounter counter(registers.at_start);
  const DisplayRegisters* current = &registers.at_start;
  std::size_t next_change = 0;
  for (int line = 0; line < kShownLines; ++line) {
    while (next_change < registers.changes.size() && registers.changes[next_change].line <= line) {
      current = &registers.changes[next_change++].registers;
    }
    if (counter.step(line, current->crtc)) {
      return line;
    }
  }
  return -1;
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
