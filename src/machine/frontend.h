#pragma once

// The interface between the emulated PC and whatever shows it to a person or a
// test. It is deliberately small: frames go out, keys come in, and the front end
// decides how machine time relates to its own clock.

#include "machine/frame.h"

namespace vel3::machine {

class Keyboard;

enum class KeyWait {
  // A key-waiting test found the buffer empty; the program goes on at once.
  kTest,
  // A blocking read found the buffer empty; the program waits.
  kBlocking,
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Called at every vertical retrace, 70 times a second of machine time.
  virtual void present(const PresentedFrame& frame) = 0;

  // Machine time has advanced to `now`. A real-time front end sleeps until its
  // clock catches up and collects input; any front end may push keys.
  virtual void synchronize(MachineTime now, Keyboard& keyboard) = 0;

  // The program wants a key and none is waiting. May push keys. Returns the
  // machine time to advance to before the keyboard is looked at again: `now`
  // for kTest, and for kBlocking the time at which input may have arrived.
  virtual MachineTime wait_for_key(MachineTime now, Keyboard& keyboard, KeyWait wait) = 0;
};

}  // namespace vel3::machine
