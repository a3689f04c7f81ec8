/*
 * Ties machine time to the browser's clock through one origin, the clock reading that stands for
 * machine time 0. The first keep_pace sets it, later calls sleep when the machine is ahead, and
 * each sleep or key wait records when the thread last went back to the browser.
 */
#include "frontends/web/web_pacing.h"

#include <emscripten.h>

#include "frontends/interactive/screen_changes.h"
#include "frontends/web/page.h"

namespace vel3::frontends {
namespace {

constexpr double kNanosecondsPerMillisecond = 1e6;

double MachineMs(machine::MachineTime now) {
  return static_cast<double>(now) / kNanosecondsPerMillisecond;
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
  // With the origin at 1000 ms and machine time at 50 ms, the due time is 1050: at 1040 it sleeps
  // 10 ms, at 1048 it runs on.
  const double due_ms = origin_ms_ + MachineMs(now);
  if (due_ms - page_now_ms >= kShortestSleepMs) {
    sleep_ms(due_ms - page_now_ms);
    return;
  }
  // Moving the origin forgives the whole lag, so the machine does not race through the time it
  // missed.
  if (page_now_ms - due_ms > kMaximumLagMs)
    origin_ms_ = page_now_ms - MachineMs(now);
  if (page_now_ms - last_sleep_ms_ >= kLongestRunMs)
    sleep_ms(0.0);
}

machine::MachineTime WebPacing::block_for_input(machine::MachineTime now) {
  keep_pace(now);
  const double start_ms = emscripten_get_now();
  WaitOnPageForKey(static_cast<unsigned>(MachineMs(NextBlinkTurn(now) - now)));
  last_sleep_ms_ = emscripten_get_now();
  const double waited_ms = last_sleep_ms_ - start_ms;
  // Only the time measured around the wait is added, so a key that ends it early gives a shorter
  // step.
  return now + static_cast<machine::MachineTime>(waited_ms * kNanosecondsPerMillisecond);
}

void WebPacing::sleep_ms(double duration_ms) {
  emscripten_sleep(static_cast<unsigned>(duration_ms));
  last_sleep_ms_ = emscripten_get_now();
}

}  // namespace vel3::frontends
