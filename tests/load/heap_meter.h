#pragma once

// The bytes this process holds on the heap through operator new, counted by
// the replacement operators of heap_meter.cpp: a run whose figure keeps
// growing leaks, whatever the allocator does with its pages.

#include <cstdint>

namespace vel3::load_tests {

std::int64_t LiveHeapBytes();

// The resident set of the process, for the record (sanitizers and allocators
// keep freed pages, so it is no measure of a leak).
std::int64_t ResidentBytes();

}  // namespace vel3::load_tests
