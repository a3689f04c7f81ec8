#pragma once

// What the hardware accesses of the program cost in machine time, calibrated to
// a period PC (a 386 or 486 with an 8-bit-wide ISA VGA card and a 16-bit
// ISA bus). Only accesses to hardware cost time: the program's own
// computing is taken to be free, which is near enough for a program whose loops
// spend their time on the card.
//
// The calibration point is the column slide: one step moves every cell of the
// 80x25 page one column over, some 1975 cell moves of a read and a write of
// two bytes each plus 25 blank cells, about 7950 byte accesses. On the period
// machine a step took about 5 ms, so the whole slide of 80 steps took close to
// half a second.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vel3::machine {

struct AccessCosts {
  // One byte read from or written to the adapter's memory window.
  std::int64_t video_memory_byte_ns = 0;
  // One IN or OUT on an adapter port (a 16-bit OUT is two of these).
  std::int64_t port_ns = 0;
  // Entering and leaving one BIOS or DOS service; the adapter accesses the
  // service makes are charged on top, one by one.
  std::int64_t service_call_ns = 0;
};

inline constexpr AccessCosts kPeriodPcCosts{
    .video_memory_byte_ns = 630,
    .port_ns = 1'000,
    .service_call_ns = 20'000,
};

// The speed factors a machine runs at: a hundred times slower than the period
// PC to a hundred times faster. Much slower, every access would outlast many
// frames, and a reading would take hours to run through.
inline constexpr double kSlowestSpeedFactor = 0.01;
inline constexpr double kFastestSpeedFactor = 100;

// The costs of a machine `speed_factor` times as fast as the period PC. No
// cost drops to zero, so that a busy-poll always moves machine time on.
inline AccessCosts ScaledCosts(const AccessCosts& costs, double speed_factor) {
  auto scale = [speed_factor](std::int64_t cost_ns) {
    return std::max<std::int64_t>(1, std::llround(static_cast<double>(cost_ns) / speed_factor));
  };
  return AccessCosts{
      .video_memory_byte_ns = scale(costs.video_memory_byte_ns),
      .port_ns = scale(costs.port_ns),
      .service_call_ns = scale(costs.service_call_ns),
  };
}

}  // namespace vel3::machine
