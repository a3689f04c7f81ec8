#pragma once

// The front end of a machine that no one watches: the editors' tools run the
// magazine's own routines on one to read an issue as the reader does. Its
// frames go nowhere, and a wait for a key ends the run, since no key can come.

#include "machine/frontend.h"
#include "machine/run_stopped.h"

namespace vel3::machine {

class UnwatchedFrontEnd final : public FrontEnd {
 public:
  void present(const PresentedFrame&) override {}
  void synchronize(MachineTime, Keyboard&) override {}
  MachineTime wait_for_key(MachineTime, Keyboard&, KeyWait) override {
    throw RunStopped("no one is there to type a key");
  }
};

}  // namespace vel3::machine
