#pragma once

// The moments at which the adapter must hear of machine time: each frame's
// start, when it takes the registers it is drawn with, and each vertical
// retrace, when the frame is presented. Between them the machine only adds
// up costs.

#include <cstdint>

#include "machine/machine.h"
#include "machine/vga_timing.h"

namespace vel3::machine {

// The first frame start or retrace start strictly after `now`.
constexpr MachineTime NextFrameEvent(MachineTime now) {
  const std::int64_t frame_start = scan_line_at(now) / kLinesPerFrame * kLinesPerFrame;
  const MachineTime retrace = line_start_time(frame_start + kRetraceStartLine);
  return retrace > now ? retrace : line_start_time(frame_start + kLinesPerFrame);
}

}  // namespace vel3::machine
