#pragma once

// The BIOS type-ahead buffer: 15 keystrokes, each a scan code and a character
// code, as the keyboard interrupt stores them.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "machine/machine.h"

namespace vel3::machine {

class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  // A key press as the keyboard interrupt handles it; when the buffer is full
  // the keystroke is lost (the BIOS beeps). Returns false when it was lost.
  bool push(KeyStroke key);
  // Ctrl-Break: stores a 0000h keystroke and calls the break hook.
  void press_ctrl_break();

  bool empty() const;
  std::optional<KeyStroke> peek() const;
  std::optional<KeyStroke> pop();
  void clear();
  int size() const;

  void set_break_hook(std::function<void()> hook);

 private:
  std::array<KeyStroke, kCapacity> buffer_{};
  int head_ = 0;
  int count_ = 0;
  std::function<void()> break_hook_;
};

}  // namespace vel3::machine
