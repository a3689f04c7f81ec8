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

}  // namespace vel3::testing
