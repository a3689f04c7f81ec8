#pragma once

// Machine time for a person watching. The machine runs ahead of the wall
// clock freely while nothing it does can be seen; it is held back to the wall
// clock only where a person could tell: before a frame whose picture changed
// is shown, and when the program looks at the keyboard. So a program's timed
// wait over a still picture costs one sleep, not one a frame, and a program
// waiting for a key sleeps until a key comes or the next blink turn that
// shows on the screen; with nothing blinking, until a key comes.
//
// A program that waits for a key stops the machine short of the frame that
// would show what it has just drawn. So the screen as the program leaves it
// is shown once the wall clock reaches the wait, before the sleep: every
// change is on the screen when it is due, whether or not a key comes.
//
// Every sleep is a wait for the front end's input, so that keys are as
// prompt as the front end can take them.

#include <chrono>
#include <functional>
#include <optional>

#include "machine/clock.h"
#include "machine/machine.h"

namespace vel3::frontends {

class RealTimePacing {
 public:
  // Waits at most `timeout` (no timeout: for as long as it takes) for input
  // and takes what came; returns whether anything came (a key, a signal, a
  // window event), which ends the wait early.
  using InputWait = std::function<bool(std::optional<std::chrono::milliseconds> timeout)>;

  // Returns when the wall clock has reached machine time `now`, or earlier
  // when input came meanwhile.
  void keep_pace(machine::MachineTime now, const InputWait& wait_for_input);

  // Catches up with the wall clock, calls `show` to bring the screen up to
  // the adapter as it stands, then waits for input until machine time
  // `next_change`, the next moment the screen changes by itself (none: until
  // input comes). Returns the machine time reached: `now` plus the wall time
  // it waited.
  machine::MachineTime block_for_input(machine::MachineTime now,
                                       std::optional<machine::MachineTime> next_change,
                                       const std::function<void()>& show,
                                       const InputWait& wait_for_input);

 private:
  // keep_pace(); returns whether input cut it short.
  bool catch_up(machine::MachineTime now, const InputWait& wait_for_input);

  machine::RealClock clock_;
  // The machine time the last wait for input ended at, which the wall clock
  // has reached. The machine passes the frames before it afterwards, late by
  // design: they must not make the clock count afresh from one of them, which
  // would put the time reached as far ahead of the wall clock as the wait was
  // long, to be slept through with the reader frozen.
  std::optional<machine::MachineTime> reached_;
};

}  // namespace vel3::frontends
