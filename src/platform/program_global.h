#pragma once

// Every global variable of the program starts at zero, and the start-up of
// every run clears them all again. A module keeps its globals as plain
// trivially copyable structs or arrays in its own .cpp and registers each one
// beside its definition:
//
//   MagStateRecord MagState;
//   const ProgramGlobal kMagStateGlobal{MagState};
//
// `ClearProgramGlobals` (run by the start-up) sets every registered byte to 0.

#include <cstddef>
#include <type_traits>

namespace vel3::platform {

class ProgramGlobal {
 public:
  template <class T>
  explicit ProgramGlobal(T& global) : ProgramGlobal(&global, sizeof(T)) {
    static_assert(std::is_trivially_copyable_v<T>,
                  "a program global is cleared bytewise and must be trivially copyable");
  }
  ProgramGlobal(const ProgramGlobal&) = delete;
  ProgramGlobal& operator=(const ProgramGlobal&) = delete;

 private:
  ProgramGlobal(void* address, std::size_t size_bytes);
};

// Sets every registered global to zero.
void ClearProgramGlobals();

}  // namespace vel3::platform
