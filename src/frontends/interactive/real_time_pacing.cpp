#include "frontends/interactive/real_time_pacing.h"

namespace vel3::frontends {

machine::MachineTime RealTimePacing::block_for_input(
    machine::MachineTime now,
    const std::function<void(std::chrono::milliseconds)>& wait_for_input) {
  keep_pace(now);
  const auto start = std::chrono::steady_clock::now();
  wait_for_input(kInputWait);
  const auto waited = std::chrono::steady_clock::now() - start;
  return now + std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count();
}

}  // namespace vel3::frontends
