#pragma once

// A machine on the headless front end, for the tests of the machine's own
// services.

#include <string_view>
#include <utility>

#include "frontends/headless/headless_front_end.h"
#include "frontends/headless/key_script.h"
#include "machine/machine.h"

namespace vel3::machine::testing {

struct TestMachine {
  explicit TestMachine(std::string_view key_script = "", MachineOptions options = {})
      : front_end(frontends::ParseKeyScript(key_script), {}),
        machine(front_end, std::move(options)) {}

  frontends::HeadlessFrontEnd front_end;
  Machine machine;
};

// Port access in the adapter's index/data pairs, through the machine's bus.
inline std::uint8_t ReadIndexed(Machine& machine, std::uint16_t index_port, std::uint8_t index) {
  machine.out8(index_port, index);
  return machine.in8(static_cast<std::uint16_t>(index_port + 1));
}

inline std::uint8_t ReadAttribute(Machine& machine, std::uint8_t index) {
  machine.in8(0x3DA);
  // Bit 5 keeps the palette with the display while the index is written.
  machine.out8(0x3C0, static_cast<std::uint8_t>(index | 0x20));
  const std::uint8_t value = machine.in8(0x3C1);
  machine.in8(0x3DA);
  return value;
}

struct DacEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const DacEntry&) const = default;
};

inline DacEntry ReadDac(Machine& machine, std::uint8_t index) {
  machine.out8(0x3C7, index);
  DacEntry entry;
  entry.red = machine.in8(0x3C9);
  entry.green = machine.in8(0x3C9);
  entry.blue = machine.in8(0x3C9);
  return entry;
}

constexpr std::uint32_t kTextMemory = 0xB8000;
constexpr std::uint32_t kBiosData = 0x400;

}  // namespace vel3::machine::testing
