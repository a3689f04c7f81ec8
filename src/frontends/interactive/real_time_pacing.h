#pragma once

// Machine time for a person watching: the machine keeps pace with the wall
// clock, and a program waiting for a key lets the front end block on its
// input for about one frame at a time, so that an idle program costs almost
// nothing and frames still come at 70 Hz.

#include <chrono>
#include <functional>

#include "machine/clock.h"
#include "machine/machine.h"

namespace vel3::frontends {

class RealTimePacing {
 public:
  // The longest a blocking key wait stays away from the machine: one frame.
  static constexpr std::chrono::milliseconds kInputWait{14};

  void keep_pace(machine::MachineTime now) { clock_.keep_pace(now); }

  // Catches up with the wall clock, then calls `wait_for_input` with
  // kInputWait; it returns when input arrives or the time is up. Returns the
  // machine time reached: `now` plus the wall time it waited.
  machine::MachineTime block_for_input(
      machine::MachineTime now,
      const std::function<void(std::chrono::milliseconds)>& wait_for_input);

 private:
  machine::RealClock clock_;
};

}  // namespace vel3::frontends
