#pragma once

// Where the beam is at a given machine time. Mode 3 runs a 28.322 MHz dot
// clock with 900 dots a line and 449 lines a frame, the first 400 of them
// shown; vertical retrace starts at line 412 and lasts two lines.
//
// One line lasts 900 / 28.322 MHz = 450'000'000 / 14'161 ns exactly, so line
// numbers and their start times are computed in integers and agree with each
// other to the nanosecond: a time t lies in absolute line n exactly when
// line_start_time(n) <= t < line_start_time(n + 1).

#include <cstdint>

#include "machine/frame.h"

namespace vel3::machine {

inline constexpr int kLinesPerFrame = 449;
inline constexpr int kShownLines = 400;
inline constexpr int kRetraceStartLine = 412;
inline constexpr int kRetraceLines = 2;
inline constexpr int kDotsPerLine = 900;
inline constexpr int kShownDots = 720;

inline constexpr std::int64_t kLineNsNumerator = 450'000'000;
inline constexpr std::int64_t kLineNsDenominator = 14'161;

// The absolute number of the line (counted over all frames since power-on) in
// progress at time t >= 0.
constexpr std::int64_t scan_line_at(MachineTime t) {
  return t / kLineNsNumerator * kLineNsDenominator +
         t % kLineNsNumerator * kLineNsDenominator / kLineNsNumerator;
}

// The first nanosecond of absolute line n.
constexpr MachineTime line_start_time(std::int64_t line) {
  return line / kLineNsDenominator * kLineNsNumerator +
         (line % kLineNsDenominator * kLineNsNumerator + kLineNsDenominator - 1) /
             kLineNsDenominator;
}

// The first line that begins at or after time t: the first a change made at
// t shows on. A change made at the very nanosecond a line begins shows on
// that line, one made a nanosecond later waits for the next.
constexpr std::int64_t first_line_from(MachineTime t) {
  return t <= 0 ? 0 : scan_line_at(t - 1) + 1;
}

// The dot within its line (0-899) that the beam draws at time t.
constexpr int dot_at(MachineTime t) {
  const std::int64_t phase = t % kLineNsNumerator * kLineNsDenominator % kLineNsNumerator;
  return static_cast<int>(phase * kDotsPerLine / kLineNsNumerator);
}

constexpr std::int64_t first_line_of_frame(std::uint64_t frame) {
  return static_cast<std::int64_t>(frame) * kLinesPerFrame;
}

constexpr int line_in_frame(std::int64_t line) {
  return static_cast<int>(line % kLinesPerFrame);
}

constexpr bool in_vertical_retrace_line(std::int64_t line) {
  const int y = line_in_frame(line);
  return y >= kRetraceStartLine && y < kRetraceStartLine + kRetraceLines;
}

}  // namespace vel3::machine
