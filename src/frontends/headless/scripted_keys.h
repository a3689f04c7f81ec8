#pragma once

// Types the keys of a key script into the machine's keyboard at the moments
// the script gives them.

#include <cstddef>
#include <vector>

#include "frontends/headless/key_script.h"
#include "machine/frontend.h"
#include "machine/keyboard.h"

namespace vel3::frontends {

class ScriptedKeys {
 public:
  explicit ScriptedKeys(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {}

  // Types every timed key whose moment has come, as many as the keyboard's
  // buffer has room for; the rest come once the program has read some.
  void type_due_keys(machine::MachineTime now, machine::Keyboard& keyboard);

  // The program waits for a key and none is waiting: an untimed key is typed
  // at once; a timed one is typed when its moment comes, which is when a
  // blocking wait resumes. With the script used up, the run ends
  // (machine::RunStopped).
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait);

  bool used_up() const { return next_ == keys_.size(); }

 private:
  void type_next(machine::MachineTime at, machine::Keyboard& keyboard);
  machine::MachineTime moment_of_next() const;

  std::vector<ScriptedKey> keys_;
  std::size_t next_ = 0;
  // When the key before the next one was typed; timed keys count from here.
  machine::MachineTime last_typed_ = 0;
};

}  // namespace vel3::frontends
