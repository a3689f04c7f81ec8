#include "platform/program_global.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vel3::platform {
namespace {

struct GlobalExtent {
  void* address = nullptr;
  std::size_t size_bytes = 0;
};

// Enough for every module's globals; registration happens during static
// initialisation, so the table is fixed and the count lives beside it.
constexpr std::size_t kMaxGlobals = 256;

struct Registry {
  std::array<GlobalExtent, kMaxGlobals> extents{};
  std::size_t count = 0;
};

// Constructed on first use, so that registrations from any translation unit,
// in any initialisation order, find it ready.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

ProgramGlobal::ProgramGlobal(void* address, std::size_t size_bytes) {
  Registry& registry = TheRegistry();
  if (registry.count == kMaxGlobals) {
    std::fputs("vel3: too many program globals registered\n", stderr);
    std::abort();
  }
  registry.extents[registry.count++] = GlobalExtent{address, size_bytes};
}

void ClearProgramGlobals() {
  Registry& registry = TheRegistry();
  for (std::size_t i = 0; i < registry.count; ++i) {
    std::memset(registry.extents[i].address, 0, registry.extents[i].size_bytes);
  }
}

}  // namespace vel3::platform
