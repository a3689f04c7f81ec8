#pragma once

// The vel3 command as a library: reads the command line, builds the machine
// and its front end, runs a program on the machine and writes the outputs the
// command line asks for.

#include <functional>

#include "machine/machine.h"

namespace vel3::app {

// What runs on the machine; returns the program's exit code. A front end may
// stop it by throwing machine::RunStopped, which the command turns into its
// own exit status.
using Program = std::function<int(machine::Machine&)>;

// Returns the exit status of the process (see exit_status.h).
int RunVel3(int argc, const char* const* argv, const Program& program);

}  // namespace vel3::app
