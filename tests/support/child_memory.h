#pragma once

// The most memory a test's child processes have held: the peak resident set
// of the largest of those ended and waited for so far (grandchildren run
// through a shell included, once the shell has waited for them).

#include <sys/resource.h>

namespace vel3::testing {

inline long PeakChildMemoryBytes() {
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss * 1024L;
}

// The bound a command's memory is held to: 100 MB, or three times that where
// the commands are built with AddressSanitizer, whose shadow memory and
// quarantine count as theirs. Either is far below what reading a huge input
// whole would take.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long kMostChildMemoryBytes = 300'000'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr long kMostChildMemoryBytes = 300'000'000;
#else
inline constexpr long kMostChildMemoryBytes = 100'000'000;
#endif
#else
inline constexpr long kMostChildMemoryBytes = 100'000'000;
#endif

}  // namespace vel3::testing
