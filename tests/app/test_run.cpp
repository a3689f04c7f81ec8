// vel3 with a small program of the tests' own in place of the magazine: it
// sets the mode, writes two rows, scrolls one row up in hardware, splits the
// screen, changes DAC entry 0, and then waits for a key. Its exit code tells
// the key: 7 for Esc, 3 for any other.

#include "app/app.h"
#include "machine/keyboard.h"

namespace {

using vel3::machine::Machine;

constexpr std::uint32_t kTextMemory = 0xB8000;
constexpr std::uint16_t kCrtcIndex = 0x3D4;

void WriteRow(Machine& machine, int row, const char* text) {
  std::uint32_t address = kTextMemory + static_cast<std::uint32_t>(row) * 160;
  for (const char* c = text; *c != '\0'; ++c) {
    machine.write8(address++, static_cast<std::uint8_t>(*c));
    machine.write8(address++, 0x1F);
  }
}

std::uint8_t ReadCrtc(Machine& machine, std::uint8_t index) {
  machine.out8(kCrtcIndex, index);
  return machine.in8(kCrtcIndex + 1);
}

void WriteCrtc(Machine& machine, std::uint8_t index, std::uint8_t value) {
  machine.out16(kCrtcIndex, static_cast<std::uint16_t>(value << 8 | index));
}

int ShowAndWait(Machine& machine) {
  machine.bios_set_video_mode(3);
  WriteRow(machine, 0, "TOP");
  WriteRow(machine, 1, "HELLO");
  machine.wait_ms(30);

  WriteCrtc(machine, 0x0C, 0x00);
  WriteCrtc(machine, 0x0D, 80);
  machine.wait_ms(30);

  // Line compare 200: bits 8 and 9 (overflow bit 4, maximum scan line bit
  // 6) cleared.
  WriteCrtc(machine, 0x18, 200);
  WriteCrtc(machine, 0x07, ReadCrtc(machine, 0x07) & ~0x10);
  WriteCrtc(machine, 0x09, ReadCrtc(machine, 0x09) & ~0x40);
  machine.wait_ms(30);

  machine.out8(0x3C8, 0);
  machine.out8(0x3C9, 0);
  machine.out8(0x3C9, 0);
  machine.out8(0x3C9, 42);
  machine.wait_ms(30);

  return machine.bios_read_key().character == 0x1B ? 7 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  return vel3::app::RunVel3(argc, argv, ShowAndWait);
}
