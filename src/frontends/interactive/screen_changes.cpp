#include "frontends/interactive/screen_changes.h"

#include "machine/vga.h"
#include "machine/vga_blink.h"
#include "machine/vga_timing.h"

namespace vel3::frontends {
namespace {

// The blinks turn every half cursor period; the characters' blink period is
// a whole number of those.
constexpr std::uint64_t kFramesBetweenBlinkTurns = machine::kCursorBlinkFrames / 2;
static_assert(machine::kCharacterBlinkFrames % kFramesBetweenBlinkTurns == 0);
// Of the turns that follow one another, the cursor turns at every one and
// the characters at every second: when neither of two turns in a row changes
// the picture, none will until the adapter changes.
constexpr int kTurnsToLookAt = machine::kCharacterBlinkFrames / kFramesBetweenBlinkTurns;

std::uint64_t FrameAt(machine::MachineTime now) {
  return static_cast<std::uint64_t>(machine::scan_line_at(now)) / machine::kLinesPerFrame;
}

std::uint64_t NextTurnFrame(machine::MachineTime now) {
  return (FrameAt(now) / kFramesBetweenBlinkTurns + 1) * kFramesBetweenBlinkTurns;
}

machine::MachineTime RetraceOf(std::uint64_t frame) {
  return machine::line_start_time(machine::first_line_of_frame(frame) + machine::kRetraceStartLine);
}

}  // namespace

machine::MachineTime NextBlinkTurn(machine::MachineTime now) {
  return RetraceOf(NextTurnFrame(now));
}

std::optional<machine::MachineTime> NextBlinkTurnShown(const machine::Vga& vga,
                                                       machine::MachineTime now) {
  std::uint64_t frame = NextTurnFrame(now);
  for (int turn = 0; turn < kTurnsToLookAt; ++turn, frame += kFramesBetweenBlinkTurns) {
    if (vga.blink_turn_changes_picture(frame))
      return RetraceOf(frame);
  }
  return std::nullopt;
}

}  // namespace vel3::frontends
