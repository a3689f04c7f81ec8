/*
 * Reads the keyboard through the BIOS one byte at a time. An extended key takes two GetKey calls,
 * first 0 and then its scan code, which waits in Console.held_scan_code between them.
 */
#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/current_machine.h"

namespace vel3::platform {
namespace {

// Ctrl-Break leaves a keystroke with character and scan code both 0.
constexpr std::uint8_t kCtrlBreakCode = 3;

}  // namespace

bool KeyWaiting() {
  return Console.held_scan_code != 0 || CurrentMachine().bios_peek_key().has_value();
}

std::uint8_t GetKey() {
  std::uint8_t code = 0;
  if (Console.held_scan_code != 0) {
    code = Console.held_scan_code;
    Console.held_scan_code = 0;
  } else {
    const machine::KeyStroke key = CurrentMachine().bios_read_key();
    if (key.character != 0) {
      code = key.character;
    } else if (key.scan_code == 0) {
      code = kCtrlBreakCode;
    } else {
      Console.held_scan_code = key.scan_code;
    }
  }
  // Runs after the read, so a break flagged meanwhile ends the program here and code is not
  // returned.
  CheckCtrlBreak();
  return code;
}

void WaitMs(std::uint16_t ms) {
  CurrentMachine().wait_ms(ms);
}

}  // namespace vel3::platform
