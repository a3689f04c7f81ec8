#pragma once

// What the vel3 command does with the signals that end a process.
//
// SIGPIPE and SIGXFSZ are ignored for the whole process: an output whose
// reader has gone (a pipe) or that outgrows the file-size limit then fails
// with EPIPE or EFBIG like any other write, and the command ends with a
// message and its "cannot write" status instead of dying half way.
//
// SIGTERM, SIGHUP and SIGINT end a run the same way in every front end: at
// the next frame or wait (a wait for input is woken for it), the outputs are
// finished (a recording ends with what it had encoded a little after the
// signal), the display is given back, and the process then ends by the
// signal. Should that take longer than a second, the process ends by the
// signal there and then, its temporary files removed and every output that
// was not finished left as it was before. Every other signal that ends a
// process removes the temporary files first (temporary_files.h).

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "machine/frontend.h"

namespace vel3::app {

void IgnoreOutputSignals();

// Catches the ending signals while it lives, and gives the previous actions
// back when it goes. One at a time.
class EndingSignalWatch {
 public:
  // A recording stops taking pictures this long after the signal...
  static constexpr std::chrono::milliseconds kStopRecordingAfter{250};
  // ... and the process ends by the signal this long after it, whatever it
  // is doing.
  static constexpr std::chrono::milliseconds kEndAfter{750};

  EndingSignalWatch();
  ~EndingSignalWatch();
  EndingSignalWatch(const EndingSignalWatch&) = delete;
  EndingSignalWatch& operator=(const EndingSignalWatch&) = delete;

  // `act` is called on a thread of the watch's own once an ending signal has
  // come (at once, if one has), with the wall-clock time it came.
  void on_signal(std::function<void(std::chrono::steady_clock::time_point)> act);
  // The first ending signal that came, 0 before one has.
  int signal_number() const;
  // `act` is called on that thread, async-signal-safe or nearly, when the
  // process ends by the signal before the run could end.
  void on_forced_end(std::function<void()> act);

 private:
  void watch();

  std::mutex mutex_;
  std::vector<std::function<void(std::chrono::steady_clock::time_point)>> on_signal_;
  std::vector<std::function<void()>> on_forced_end_;
  bool signalled_ = false;
  std::chrono::steady_clock::time_point signal_time_;
  std::thread thread_;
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
