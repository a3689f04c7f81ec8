// Machine time held to the wall clock around a long wait for a key.

#include "frontends/interactive/real_time_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace vel3::frontends {
namespace {

using std::chrono::milliseconds;

constexpr machine::MachineTime kNanosecondsPerMs = 1'000'000;

// After a wait for a key longer than the clock's largest lag, the machine
// passes the frames it slept through and goes on: none of them may leave it
// ahead of the wall clock by the time it waited, which the reader would spend
// frozen, its keys taken but not acted on.
TEST(RealTimePacing, AfterALongWaitForAKeyTheMachineGoesOnAtOnce) {
  const milliseconds waited = 3 * machine::RealClock::kMaximumLag;
  std::vector<milliseconds> sleeps;
  const RealTimePacing::InputWait key_after_the_wait = [&](auto timeout) {
    if (!timeout) {
      std::this_thread::sleep_for(waited);
      return true;
    }
    sleeps.push_back(*timeout);
    std::this_thread::sleep_for(*timeout);
    return false;
  };
  RealTimePacing pacing;
  pacing.keep_pace(0, key_after_the_wait);
  const machine::MachineTime resumed = pacing.block_for_input(0, std::nullopt, key_after_the_wait);
  ASSERT_GE(resumed, waited.count() * kNanosecondsPerMs);
  // A changed frame from the start of the wait, then the time reached.
  pacing.keep_pace(14 * kNanosecondsPerMs, key_after_the_wait);
  pacing.keep_pace(resumed, key_after_the_wait);
  for (const milliseconds sleep : sleeps)
    EXPECT_LT(sleep, machine::RealClock::kMaximumLag) << "a sleep of " << sleep.count() << " ms";
}

}  // namespace
}  // namespace vel3::frontends
