#include "frontends/web/web_pacing.h"

#include <emscripten.h>

#include "frontends/web/page.h"
#include "machine/vga_blink.h"
#include "machine/vga_timing.h"

namespace vel3::frontends {
namespace {

constexpr double kNanosecondsPerMillisecond = 1e6;

double MachineMs(machine::MachineTime now) {
  return static_cast<double>(now) / kNanosecondsPerMillisecond;
}

// The blinks turn every half cursor period; the characters' blink period is
// a whole number of those.
constexpr std::uint64_t kFramesBetweenBlinkTurns = machine::kCursorBlinkFrames / 2;
static_assert(machine::kCharacterBlinkFrames % kFramesBetweenBlinkTurns == 0);

// When the first frame after `now` in which a blink turns is presented, at
// its vertical retrace.
machine::MachineTime NextBlinkTurnShown(machine::MachineTime now) {
  const auto frame =
      static_cast<std::uint64_t>(machine::scan_line_at(now)) / machine::kLinesPerFrame;
  const std::uint64_t turn = (frame / kFramesBetweenBlinkTurns + 1) * kFramesBetweenBlinkTurns;
  return machine::line_start_time(machine::first_line_of_frame(turn) + machine::kRetraceStartLine);
}

}  // namespace

void WebPacing::keep_pace(machine::MachineTime now) {
  const double page_now_ms = emscripten_get_now();
  if (!started_) {
    started_ = true;
    origin_ms_ = page_now_ms - MachineMs(now);
    last_sleep_ms_ = page_now_ms;
    return;
  }
  const double due_ms = origin_ms_ + MachineMs(now);
  if (due_ms - page_now_ms >= kShortestSleepMs) {
    sleep_ms(due_ms - page_now_ms);
    return;
  }
  if (page_now_ms - due_ms > kMaximumLagMs)
    origin_ms_ = page_now_ms - MachineMs(now);
  if (page_now_ms - last_sleep_ms_ >= kLongestRunMs)
    sleep_ms(0.0);
}

machine::MachineTime WebPacing::block_for_input(machine::MachineTime now) {
  keep_pace(now);
  const double start_ms = emscripten_get_now();
  WaitOnPageForKey(static_cast<unsigned>(MachineMs(NextBlinkTurnShown(now) - now)));
  last_sleep_ms_ = emscripten_get_now();
  const double waited_ms = last_sleep_ms_ - start_ms;
  return now + static_cast<machine::MachineTime>(waited_ms * kNanosecondsPerMillisecond);
}

void WebPacing::sleep_ms(double duration_ms) {
  emscripten_sleep(static_cast<unsigned>(duration_ms));
  last_sleep_ms_ = emscripten_get_now();
}

}  // namespace vel3::frontends
