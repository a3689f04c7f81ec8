#pragma once

// What the libraries beneath SDL write to standard error while a display is
// looked for: the Wayland client library, for one, reports a missing
// XDG_RUNTIME_DIR there on every start without a desktop. Held back, it is
// dropped when no window opens, where vel3's own message says what happened,
// and written out after all when one does.

#include <cstdio>

namespace vel3::frontends {

class HeldStandardError {
 public:
  // From here on, what is written to standard error is held.
  HeldStandardError();
  // Drops what was held, unless it was written out already.
  ~HeldStandardError();
  HeldStandardError(const HeldStandardError&) = delete;
  HeldStandardError& operator=(const HeldStandardError&) = delete;

  // Gives standard error back and writes to it what was held.
  void write_out();

 private:
  void give_back();

  std::FILE* held_ = nullptr;
  int standard_error_ = -1;
};

}  // namespace vel3::frontends
