#pragma once

// How a front end ends a run from deep inside the program: by unwinding to the
// code that started it (the vel3 command, a test).

#include <stdexcept>
#include <string>

namespace vel3::machine {

// The front end has no more input to give and the program waits for some:
// the key script of a headless run is used up.
class RunStopped : public std::runtime_error {
 public:
  explicit RunStopped(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace vel3::machine
