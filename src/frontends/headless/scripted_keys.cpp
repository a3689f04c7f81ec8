#include "frontends/headless/scripted_keys.h"

#include <algorithm>
#include <limits>

#include "machine/run_stopped.h"

namespace vel3::frontends {
namespace {

constexpr machine::MachineTime kNanosecondsPerMillisecond = 1'000'000;

}  // namespace

machine::MachineTime ScriptedKeys::moment_of_next() const {
  // A script of many long delays adds up to more than machine time can
  // count: such a key comes at the end of time, never.
  const machine::MachineTime delay =
      static_cast<machine::MachineTime>(*keys_[next_].delay_ms) * kNanosecondsPerMillisecond;
  if (last_typed_ > std::numeric_limits<machine::MachineTime>::max() - delay)
    return std::numeric_limits<machine::MachineTime>::max();
  return last_typed_ + delay;
}

void ScriptedKeys::type_next(machine::MachineTime at, machine::Keyboard& keyboard) {
  const ScriptedKey& key = keys_[next_++];
  last_typed_ = at;
  if (key.kind == ScriptedKey::Kind::kCtrlBreak) {
    keyboard.press_ctrl_break();
  } else {
    keyboard.push(key.stroke);
  }
}

void ScriptedKeys::type_due_keys(machine::MachineTime now, machine::Keyboard& keyboard) {
  // A key due while the buffer is full waits for room, as a typist would,
  // instead of being lost: at the end of machine time every key left is due
  // at once.
  while (!used_up() && keys_[next_].delay_ms && moment_of_next() <= now &&
         keyboard.size() < machine::Keyboard::kCapacity) {
    type_next(moment_of_next(), keyboard);
  }
}

machine::MachineTime ScriptedKeys::wait_for_key(machine::MachineTime now,
                                                machine::Keyboard& keyboard,
                                                machine::KeyWait wait) {
  if (used_up())
    throw machine::RunStopped("the key script is used up");
  if (!keys_[next_].delay_ms) {
    type_next(now, keyboard);
    return now;
  }
  if (wait == machine::KeyWait::kTest)
    return now;
  // Types nothing: the key goes in when type_due_keys runs at the returned moment.
  return std::max(now, moment_of_next());
}

}  // namespace vel3::frontends
