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

// An output that the run writes as it goes (a recording) cannot be written
// any more: the reader there is gone, the disk is full, the file too large.
// The run ends, and the output's finish says why.
class OutputFailed : public std::runtime_error {
 public:
  explicit OutputFailed(const std::string& reason) : std::runtime_error(reason) {}
};

// A signal asked the process to end (SIGTERM, SIGHUP, SIGINT): the run ends
// so that its outputs can be finished before the signal takes its course.
class EndingSignal : public std::runtime_error {
 public:
  explicit EndingSignal(int signal_number)
      : std::runtime_error("ended by a signal"), signal_number_(signal_number) {}
  int signal_number() const { return signal_number_; }

 private:
  int signal_number_;
};

}  // namespace vel3::machine
