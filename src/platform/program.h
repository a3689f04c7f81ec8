#pragma once

// Program start and end. `RunProgram` runs the start-up (every program global
// cleared, the hooks installed, the console started), then the main routine,
// then the end sequence. `EndProgram`, a runtime error and the Ctrl-Break
// check all leave through one path: a `ProgramEnd` thrown to `RunProgram`.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <source_location>

#include "machine/machine.h"

namespace vel3::platform {

inline constexpr int kExitCtrlBreak = 255;
inline constexpr std::uint16_t kRuntimeDivisionByZero = 200;

// Runs main_routine on machine. A runtime error writes its report to out (the
// program's standard output) and one line for a person to err. Returns the
// exit code: the `EndProgram` code (0 when the routine returns), 255 after
// Ctrl-Break, the error number after a runtime error.
int RunProgram(machine::Machine& machine, const std::function<void()>& main_routine,
               std::ostream& out, std::ostream& err);

// Ends the program normally with that exit code.
[[noreturn]] void EndProgram(std::uint8_t code);

// Ends the program at once with runtime error `number` at the call at location.
[[noreturn]] void RaiseRuntimeError(
    std::uint16_t number, std::source_location location = std::source_location::current());

// What travels from the point where the program ends to `RunProgram`. Magazine
// code never catches it.
struct ProgramEnd {
  int exit_code = 0;
  // 0 for a normal end or Ctrl-Break.
  std::uint16_t runtime_error = 0;
  std::source_location location;
};

}  // namespace vel3::platform
