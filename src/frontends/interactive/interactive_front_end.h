#pragma once

// A front end that shows the machine to a person (a window, a terminal) and
// outlives the program: it watches the adapter, and once the program has
// ended it shows the last picture and gives the display back.

#include "machine/frontend.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

class InteractiveFrontEnd : public machine::FrontEnd {
 public:
  // The adapter whose picture it shows after the program has ended.
  virtual void watch(const machine::Vga& vga) = 0;
  // The program has ended, by whatever way.
  virtual void finish() = 0;
  // Called from another thread once the run must end (an ending signal
  // came): the wait for input under way returns, every later one returns at
  // once, and finish() shows the last picture without waiting for a key.
  virtual void stop_waiting() = 0;
  // Called from another thread when the process must end at once, whatever
  // the front end is doing: gives the display back as far as it can.
  virtual void give_back_now() {}
};

}  // namespace vel3::frontends
