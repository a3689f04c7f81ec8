#pragma once

// Machine time in a browser page. The page's clock is the browser's, and the
// program runs inside the page's only thread: whenever machine time runs
// ahead of the clock the program sleeps, which hands the thread back to the
// browser (Asyncify suspends the program and resumes it from a timer). A
// program that never gets ahead (a long unpaced effect on a slow machine)
// still hands the thread back every kLongestRunMs, so that the page can draw
// and take keys; a program waiting for a key sleeps a frame at a time, so an
// idle reader costs almost nothing.

#include "machine/machine.h"

namespace vel3::frontends {

class WebPacing {
 public:
  // How far machine time may lag before the clock gives up catching up.
  static constexpr double kMaximumLagMs = 100.0;
  static constexpr double kLongestRunMs = 20.0;
  // How long a blocking key wait stays away from the machine: one frame.
  static constexpr unsigned kInputWaitMs = 14;

  // Machine time has reached `now`; returns when the page's clock has.
  void keep_pace(machine::MachineTime now);

  // Catches up with the clock, then sleeps for kInputWaitMs. Returns the
  // machine time reached: `now` plus the time it slept.
  machine::MachineTime block_for_input(machine::MachineTime now);

 private:
  void sleep_ms(double duration_ms);

  bool started_ = false;
  // The page's clock reading, in ms, that stands for machine time 0.
  double origin_ms_ = 0.0;
  double last_sleep_ms_ = 0.0;
};

}  // namespace vel3::frontends
