/*
 * Ties machine time to the steady clock: the first call fixes the origin and does not wait, and
 * later calls sleep until the origin plus machine time.
 */
#include "machine/clock.h"

#include <thread>

namespace vel3::machine {

void RealClock::keep_pace(MachineTime now) {
  std::this_thread::sleep_for(time_until(now));
}

std::chrono::nanoseconds RealClock::time_until(MachineTime now) {
  const std::chrono::nanoseconds machine_elapsed{now};
  const WallClock::time_point wall_now = WallClock::now();
  if (!started_) {
    started_ = true;
    origin_ = wall_now - machine_elapsed;
    return {};
  }
  const WallClock::time_point due = origin_ + machine_elapsed;
  if (due > wall_now)
    return due - wall_now;
  // A lag of 100 ms or less keeps the origin, so later waits shrink until it is made up.
  if (wall_now - due > kMaximumLag)
    origin_ = wall_now - machine_elapsed;
  return {};
}

}  // namespace vel3::machine
