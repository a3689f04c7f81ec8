#pragma once

// How machine time relates to the time of the world outside. A front end owns
// one clock and asks it to keep pace whenever the machine reports its time.

#include <chrono>

#include "machine/machine.h"

namespace vel3::machine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Machine time has reached `now`; returns when the world may go on.
  virtual void keep_pace(MachineTime now) = 0;
};

// Machine time runs on its own: nothing ever sleeps, and a whole run takes as
// long as the host needs to compute it.
class VirtualClock final : public Clock {
 public:
  void keep_pace(MachineTime) override {}
};

// Machine time follows the wall clock: whenever the machine runs ahead, the
// clock sleeps until the wall clock catches up. A machine that falls far
// behind (the host was busy, or the program waited for a key for a while)
// does not race to catch up; the clock starts counting afresh from there.
class RealClock final : public Clock {
 public:
  // How far machine time may lag before the clock gives up catching up.
  static constexpr std::chrono::milliseconds kMaximumLag{100};

  void keep_pace(MachineTime now) override;

  // How long the wall clock takes to reach machine time `now`: zero when it
  // is there already (and the count starts afresh when it is far past).
  std::chrono::nanoseconds time_until(MachineTime now);

 private:
  using WallClock = std::chrono::steady_clock;
  bool started_ = false;
  // The wall-clock moment that stands for machine time 0.
  WallClock::time_point origin_{};
};

}  // namespace vel3::machine
