// Machine time held to the wall clock around a long wait for a key.

#include "frontends/interactive/real_time_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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
  const machine::MachineTime resumed = pacing.block_for_input(
      0, std::nullopt, [] {}, key_after_the_wait);
  ASSERT_GE(resumed, waited.count() * kNanosecondsPerMs);
  // A changed frame from the start of the wait, then the time reached.
  pacing.keep_pace(14 * kNanosecondsPerMs, key_after_the_wait);
  pacing.keep_pace(resumed, key_after_the_wait);
  for (const milliseconds sleep : sleeps)
    EXPECT_LT(sleep, machine::RealClock::kMaximumLag) << "a sleep of " << sleep.count() << " ms";
}

// A program that waits for a key has stopped the machine short of the frame
// that would show what it drew last: the wait shows the screen once the wall
// clock has reached it, and only then sleeps, for as long as no key comes.
TEST(RealTimePacing, AWaitForAKeyShowsTheScreenWhenItIsDueAndThenSleeps) {
  std::vector<std::string> events;
  const RealTimePacing::InputWait wait = [&](auto timeout) {
    events.push_back(timeout ? "catch up" : "sleep until a key");
    if (timeout)
      std::this_thread::sleep_for(*timeout);
    return !timeout.has_value();
  };
  RealTimePacing pacing;
  pacing.keep_pace(0, wait);
  events.clear();
  pacing.block_for_input(
      20 * kNanosecondsPerMs, std::nullopt, [&] { events.push_back("show"); }, wait);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[events.size() - 3], "catch up");
  EXPECT_EQ(events[events.size() - 2], "show");
  EXPECT_EQ(events.back(), "sleep until a key");
}

}  // namespace
}  // namespace vel3::frontends
