/*
 * Keeps the waiting keystrokes in a ring: head_ marks the oldest and count_ says how many are
 * held, so a full ring and an empty one cannot be confused.
 */
#include "machine/keyboard.h"

#include <utility>

namespace vel3::machine {

bool Keyboard::push(KeyStroke key) {
  if (count_ == kCapacity)
    return false;
  // With head_ at 13 and count_ at 4, the key goes to slot 17 % 15 = 2.
  buffer_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

void Keyboard::press_ctrl_break() {
  push(KeyStroke{0, 0});
  if (break_hook_)
    break_hook_();
}

bool Keyboard::empty() const {
  return count_ == 0;
}

std::optional<KeyStroke> Keyboard::peek() const {
  if (count_ == 0)
    return std::nullopt;
  return buffer_[head_];
}

std::optional<KeyStroke> Keyboard::pop() {
  if (count_ == 0)
    return std::nullopt;
  KeyStroke key = buffer_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

void Keyboard::clear() {
  head_ = 0;
  count_ = 0;
}

int Keyboard::size() const {
  return count_;
}

void Keyboard::set_break_hook(std::function<void()> hook) {
  break_hook_ = std::move(hook);
}

}  // namespace vel3::machine
