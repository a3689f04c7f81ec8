#pragma once

// The adapter's four 64 KB planes and the host's view of them through the
// A0000h-BFFFFh window, decoded by the sequencer and graphics controller as a
// VGA decodes it.
//
// Odd/even addressing: a real card replaces host address bit 0 by a
// higher-order bit, so the bytes of plane 0 and 1 at odd offsets lie unused in
// the text modes. Here the byte offset within the plane is the host offset
// halved instead, so cell i of the text buffer is byte i of plane 0 (its
// character) and byte i of plane 1 (its attribute), and the CRTC's address
// counter reads planes 0 and 1 at the cell number itself. The 32 KB window at
// B8000h then reaches 16384 cells. Plane 2 holds the character maps and is
// read by the renderer at its own offsets, whatever the host addressing.

#include <array>
#include <cstdint>

#include "machine/vga_registers.h"

namespace vel3::machine {

inline constexpr int kPlaneBytes = 64 * 1024;
using Plane = std::array<std::uint8_t, kPlaneBytes>;
using Planes = std::array<Plane, 4>;

class VideoPlanes {
 public:
  void reset();

  std::uint8_t read(std::uint32_t address, const SequencerRegisters& sequencer,
                    const GraphicsRegisters& graphics);
  void write(std::uint32_t address, std::uint8_t value, const SequencerRegisters& sequencer,
             const GraphicsRegisters& graphics);

  const Planes& planes() const { return planes_; }
  std::uint8_t byte(int plane, std::uint16_t offset) const { return planes_[plane][offset]; }
  void set_byte(int plane, std::uint16_t offset, std::uint8_t value);

  // Counts the writes that changed a plane byte, so that a frame can tell
  // whether memory changed since the previous one.
  std::uint64_t change_count() const { return change_count_; }

 private:
  void store(int plane, std::uint16_t offset, std::uint8_t value);

  Planes planes_{};
  std::array<std::uint8_t, 4> latches_{};
  std::uint64_t change_count_ = 0;
};

}  // namespace vel3::machine
