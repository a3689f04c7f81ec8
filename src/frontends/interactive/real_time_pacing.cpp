#include "frontends/interactive/real_time_pacing.h"

#include <algorithm>

namespace vel3::frontends {
namespace {

// Waits are counted in whole milliseconds, rounded up: rounded down, the
// last part of a wait would be a spin of waits that return at once.
std::chrono::milliseconds WholeMilliseconds(std::chrono::nanoseconds duration) {
  return std::chrono::ceil<std::chrono::milliseconds>(duration);
}

}  // namespace

void RealTimePacing::keep_pace(machine::MachineTime now, const InputWait& wait_for_input) {
  catch_up(now, wait_for_input);
}

bool RealTimePacing::catch_up(machine::MachineTime now, const InputWait& wait_for_input) {
  if (reached_ && now <= *reached_)
    return false;
  for (;;) {
    const std::chrono::nanoseconds left = clock_.time_until(now);
    if (left.count() <= 0)
      return false;
    if (wait_for_input(WholeMilliseconds(left)))
      return true;
  }
}

machine::MachineTime RealTimePacing::block_for_input(
    machine::MachineTime now, std::optional<machine::MachineTime> next_change,
    const std::function<void()>& show, const InputWait& wait_for_input) {
  const bool input_came = catch_up(now, wait_for_input);
  show();
  // Input that came while catching up may be the key waited for.
  if (input_came)
    return now;
  std::optional<std::chrono::milliseconds> timeout;
  if (next_change) {
    timeout = WholeMilliseconds(
        std::chrono::nanoseconds(std::max<machine::MachineTime>(*next_change - now, 0)));
  }
  const auto start = std::chrono::steady_clock::now();
  wait_for_input(timeout);
  const auto waited = std::chrono::steady_clock::now() - start;
  reached_ = now + std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count();
  return *reached_;
}

}  // namespace vel3::frontends
