#pragma once

// The console's own state and the steps its routines share.

#include <cstddef>
#include <cstdint>

namespace vel3::platform {

struct ConsoleState {
  std::uint8_t current_attribute;
  std::uint8_t startup_attribute;
  // The second byte of an extended key, 0 when none is held.
  std::uint8_t held_scan_code;
  // Set by the Ctrl-Break hook the moment the key is pressed.
  bool break_flag;
  // Busy-loop rounds per millisecond: the machine's clock is the busy loop
  // here, so one round is one millisecond.
  std::uint16_t delay_count;
};

extern ConsoleState Console;

// The console's part of the start-up: the mode check, the start-up attribute,
// the delay loop and the Ctrl-Break hook.
void StartConsole();
// The end's part: the Ctrl-Break hook removed.
void StopConsole();

// The write rule over count bytes, then the Ctrl-Break check.
void WriteBytes(const std::uint8_t* bytes, std::size_t count);
// Acts on a Ctrl-Break pressed since the last check: "^C", a line end, exit 255.
void CheckCtrlBreak();

}  // namespace vel3::platform
