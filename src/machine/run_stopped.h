#pragma once

// The two ways a run ends from deep inside the program, by unwinding to the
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

// The program ends itself (its normal end, a runtime error, Ctrl-Break) with
// the exit code the process is to return.
class ProgramExit : public std::exception {
 public:
  explicit ProgramExit(int exit_code) : exit_code_(exit_code) {}
  int exit_code() const { return exit_code_; }
  const char* what() const noexcept override { return "program exit"; }

 private:
  int exit_code_ = 0;
};

}  // namespace vel3::machine
