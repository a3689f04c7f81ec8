/*
 * Keeps the pointer to the bound machine that CurrentMachine hands out. Bindings nest through
 * previous_, so they must be destroyed in the reverse order of their creation.
 */
#include "platform/current_machine.h"

#include <cstdio>
#include <cstdlib>

namespace vel3::platform {
namespace {

machine::Machine* bound_machine = nullptr;

}  // namespace

machine::Machine& CurrentMachine() {
  if (bound_machine == nullptr) {
    std::fputs("vel3: a platform routine ran with no machine bound\n", stderr);
    std::abort();
  }
  return *bound_machine;
}

MachineBinding::MachineBinding(machine::Machine& machine) : previous_(bound_machine) {
  bound_machine = &machine;
}

MachineBinding::~MachineBinding() {
  bound_machine = previous_;
}

}  // namespace vel3::platform
