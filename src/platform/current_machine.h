#pragma once

// The machine the program runs on. `RunProgram` binds it for the duration of a
// run, so the magazine routines take no machine argument.

#include "machine/machine.h"

namespace vel3::platform {

// The bound machine; calling it with none bound is a programming error.
machine::Machine& CurrentMachine();

// Binds a machine for the lifetime of the object, bringing back the one bound
// before. `RunProgram` uses it; a test may bind one to call single routines
// without a whole run.
class MachineBinding {
 public:
  explicit MachineBinding(machine::Machine& machine);
  ~MachineBinding();
  MachineBinding(const MachineBinding&) = delete;
  MachineBinding& operator=(const MachineBinding&) = delete;

 private:
  machine::Machine* previous_;
};

}  // namespace vel3::platform
