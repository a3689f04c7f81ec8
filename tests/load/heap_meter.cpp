/*
 * Replaces the global new and delete operators so that one atomic counter follows the bytes
 * obtained through them. A new adds the size of its block, a delete takes it off again, and the
 * two readers give that counter and the kernel's resident figure in bytes.
 */
#include "heap_meter.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace vel3::load_tests {
namespace {

std::atomic<std::int64_t> g_live_bytes{0};

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which the next test would take for exhaustion.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr)
    throw std::bad_alloc();
  g_live_bytes += static_cast<std::int64_t>(malloc_usable_size(memory));
  return memory;
}

void Release(void* memory) {
  if (memory == nullptr)
    return;
  // The usable size is asked for on both sides, so the sums cancel; it must be read before free.
  g_live_bytes -= static_cast<std::int64_t>(malloc_usable_size(memory));
  std::free(memory);
}

}  // namespace

std::int64_t LiveHeapBytes() {
  return g_live_bytes.load();
}

std::int64_t ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(statm);
  }
  return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

}  // namespace vel3::load_tests

// Over-aligned allocations keep the library's own operators: nothing here
// asks for them.
void* operator new(std::size_t size) {
  return vel3::load_tests::Allocate(size);
}
void* operator new[](std::size_t size) {
  return vel3::load_tests::Allocate(size);
}
void operator delete(void* memory) noexcept {
  vel3::load_tests::Release(memory);
}
void operator delete[](void* memory) noexcept {
  vel3::load_tests::Release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  vel3::load_tests::Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  vel3::load_tests::Release(memory);
}
