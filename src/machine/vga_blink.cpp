/*
 * Tells whether a blink phase turning at a given frame alters the picture. The frame counter is
 * tested first, and the scan layout is built only if a phase turns. That layout is then searched
 * for the cursor or for a cell with attribute bit 7, whichever has turned.
 */
#include "machine/vga_blink.h"

#include "machine/vga_scan_layout.h"

namespace vel3::machine {

namespace {

// The cast wraps the distance at 64 KB: from row FFF0h, address 0010h is 32 cells on, while the
// address just before the row gives FFFFh and fails.
bool within_row(std::uint16_t address, std::uint16_t row_address) {
  return static_cast<std::uint16_t>(address - row_address) < kTextColumns;
}

bool cursor_on_screen(const DisplayRegisters& registers, const ScanLayout& layout) {
  const CrtcRegisters& crtc = registers.crtc;
  if (crtc.cursor_hidden()) {
    return false;
  }
  for (const ScanLineSource& line : layout) {
    if (line.row_scan >= crtc.cursor_start_line() && line.row_scan <= crtc.cursor_end_line() &&
        within_row(crtc.cursor_location(), line.row_address)) {
      return true;
    }
  }
  return false;
}

bool blinking_cell_on_screen(const ScanLayout& layout, const Planes& planes) {
  bool first = true;
  std::uint16_t previous_row = 0;
  for (const ScanLineSource& line : layout) {
    // Successive lines of one character row share its address, so its attributes are read once;
    // `first` keeps an opening row at address 0 from passing as a repeat.
    if (!first && line.row_address == previous_row) {
      continue;
    }
    first = false;
    previous_row = line.row_address;
    for (int column = 0; column < kTextColumns; ++column) {
      if ((planes[1][static_cast<std::uint16_t>(line.row_address + column)] & 0x80) != 0) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool blink_turn_changes_picture(std::uint64_t frame, const DisplayRegisters& registers,
                                const Planes& planes) {
  // At frame 8 only the cursor turns; at frame 16 both do.
  const bool cursor_turns = cursor_shown_in_frame(frame) != cursor_shown_in_frame(frame - 1);
  const bool characters_turn =
      registers.attribute.blink_enabled() &&
      blinking_characters_shown_in_frame(frame) != blinking_characters_shown_in_frame(frame - 1);
  if (!cursor_turns && !characters_turn) {
    return false;
  }
  const ScanLayout layout = lay_out_scan_lines(registers);
  return (cursor_turns && cursor_on_screen(registers, layout)) ||
         (characters_turn && blinking_cell_on_screen(layout, planes));
}

}  // namespace vel3::machine
