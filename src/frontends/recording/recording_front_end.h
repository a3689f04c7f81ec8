#pragma once

// Puts a recording between the machine and the front end that shows it: every
// presented frame goes to the recording, then on to the front end unchanged.
// A recording that can no longer be written ends the run (machine::OutputFailed).

#include "frontends/recording/recording.h"
#include "machine/frontend.h"
#include "machine/run_stopped.h"

namespace vel3::frontends {

class RecordingFrontEnd final : public machine::FrontEnd {
 public:
  RecordingFrontEnd(machine::FrontEnd& shown, Recording& recording)
      : shown_(shown), recording_(recording) {}

  void present(const machine::PresentedFrame& frame) override {
    if (recording_.failed())
      throw machine::OutputFailed("the recording cannot be written");
    recording_.add(frame);
    shown_.present(frame);
  }
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override {
    shown_.synchronize(now, keyboard);
  }
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override {
    return shown_.wait_for_key(now, keyboard, wait);
  }

 private:
  machine::FrontEnd& shown_;
  Recording& recording_;
};

}  // namespace vel3::frontends
