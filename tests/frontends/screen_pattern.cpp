/*
 * Fills 80x25 cells through the machine's byte writes, code first, then attribute.
 */
#include "screen_pattern.h"

#include <cstdint>

#include "machine/machine.h"

namespace vel3::frontends::testing {

void WriteEveryCode(machine::Machine& machine) {
  constexpr std::uint32_t kTextMemory = 0xB8000;
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t address = kTextMemory + static_cast<std::uint32_t>(i) * 2;
    machine.write8(address, static_cast<std::uint8_t>(i));
    // The mask keeps the blink bit clear: cell 80 gets 561 & 0x7F = 49.
    machine.write8(address + 1, static_cast<std::uint8_t>((i * 7 + i / 80) & 0x7F));
  }
}

}  // namespace vel3::frontends::testing
