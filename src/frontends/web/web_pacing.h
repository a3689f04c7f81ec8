#pragma once

// Machine time in a browser page. The page's clock is the browser's, and the
// program runs inside the page's only thread: whenever machine time runs
// ahead of the clock the program sleeps, which hands the thread back to the
// browser (Asyncify suspends the program and resumes it from a timer). A
// program that never gets ahead (a long unpaced effect on a slow machine)
// still hands the thread back every kLongestRunMs, so that the page can draw
// and take keys.
//
// A program blocked on a key read changes nothing on the screen; only the
// adapter's blinks turn, every few frames. So it sleeps until the frame in
// which the next blink turns, or until a key is pressed on the page, and an
// idle reader costs almost nothing: every wake-up of a page costs the browser
// far more than the frames the machine then computes.

#include "machine/machine.h"

namespace vel3::frontends {

class WebPacing {
 public:
  // How far machine time may lag before the clock gives up catching up. A
  // blocking key wait sleeps up to half a cursor blink (114 ms) and leaves the
  // machine to catch up with the time it slept, which is no lag to give up on.
  static constexpr double kMaximumLagMs = 250.0;
  static constexpr double kLongestRunMs = 20.0;
  // The program sleeps only once it is this far ahead: a browser's timers,
  // called from timers, wake no sooner than 4 ms, and a frame's retrace and
  // its end lie 1.3 ms apart, so the page wakes once a frame, not twice.
  static constexpr double kShortestSleepMs = 4.0;

  // Machine time has reached `now`; returns when the page's clock has.
  void keep_pace(machine::MachineTime now);

  // Catches up with the clock, then sleeps until a key is pressed on the page
  // or the next blink turn is shown. Returns the machine time reached: `now`
  // plus the time it slept.
  machine::MachineTime block_for_input(machine::MachineTime now);

 private:
  void sleep_ms(double duration_ms);

  bool started_ = false;
  // The page's clock reading, in ms, that stands for machine time 0.
  double origin_ms_ = 0.0;
  double last_sleep_ms_ = 0.0;
};

}  // namespace vel3::frontends
