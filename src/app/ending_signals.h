#pragma once

// What the vel3 command does with the signals that end a process.
//
// SIGPIPE and SIGXFSZ are ignored for the whole process: an output whose
// reader has gone (a pipe) or that outgrows the file-size limit then fails
// with EPIPE or EFBIG like any other write, and the command ends with a
// message and its "cannot write" status instead of dying half way.
//
// During a headless run, SIGTERM, SIGHUP and SIGINT end the run at the next
// frame or wait rather than at once, so that the outputs (the recording's
// end, the trace, the screenshot, the dump) are finished first; the signal
// then takes its default course, and the process ends by it as before.

#include "machine/frontend.h"

namespace vel3::app {

void IgnoreOutputSignals();

// Catches the ending signals while it lives, and gives the previous actions
// back when it goes. One at a time.
class EndingSignalWatch {
 public:
  EndingSignalWatch();
  ~EndingSignalWatch();
  EndingSignalWatch(const EndingSignalWatch&) = delete;
  EndingSignalWatch& operator=(const EndingSignalWatch&) = delete;
};

// Ends the process by `signal_number` with its default action.
[[noreturn]] void EndBySignal(int signal_number);

// Stands between the machine and its front end, and ends the run
// (machine::EndingSignal) once an ending signal has come.
class SignalCheckedFrontEnd final : public machine::FrontEnd {
 public:
  explicit SignalCheckedFrontEnd(machine::FrontEnd& front_end) : front_end_(front_end) {}

  void present(const machine::PresentedFrame& frame) override;
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override;
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override;

 private:
  machine::FrontEnd& front_end_;
};

}  // namespace vel3::app
