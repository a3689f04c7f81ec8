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
};

}  // namespace vel3::frontends
