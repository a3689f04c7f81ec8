#pragma once

// The BIOS data area: 256 bytes at 0040:0000 where the BIOS keeps the state of
// its devices for programs to read. Only the video fields are kept up to date;
// every other byte stays zero.

#include <array>
#include <cstdint>

namespace vel3::machine {

// Offsets into segment 0040h of the fields the video BIOS maintains.
namespace bda {
inline constexpr std::uint16_t kVideoMode = 0x49;        // byte
inline constexpr std::uint16_t kColumns = 0x4A;          // word
inline constexpr std::uint16_t kPageSize = 0x4C;         // word, bytes of one page
inline constexpr std::uint16_t kPageStart = 0x4E;        // word, offset of the active page
inline constexpr std::uint16_t kCursorPositions = 0x50;  // 8 words: column low, row high
inline constexpr std::uint16_t kCursorEndLine = 0x60;    // byte
inline constexpr std::uint16_t kCursorStartLine = 0x61;  // byte
inline constexpr std::uint16_t kActivePage = 0x62;       // byte
inline constexpr std::uint16_t kCrtcPort = 0x63;         // word
inline constexpr std::uint16_t kModeControl = 0x65;      // byte, the CGA mode register value
inline constexpr std::uint16_t kPaletteValue = 0x66;     // byte, the CGA colour register value
inline constexpr std::uint16_t kRowsMinusOne = 0x84;     // byte
inline constexpr std::uint16_t kCharacterHeight = 0x85;  // word
inline constexpr std::uint16_t kVideoControl = 0x87;     // byte, bit 0 set: no cursor emulation
}  // namespace bda

class BiosDataArea {
 public:
  static constexpr std::uint32_t kBaseAddress = 0x400;
  static constexpr std::uint32_t kSize = 0x100;

  static bool Contains(std::uint32_t address) {
    return address >= kBaseAddress && address < kBaseAddress + kSize;
  }

  std::uint8_t read8(std::uint16_t offset) const { return bytes_[offset & 0xFF]; }
  void write8(std::uint16_t offset, std::uint8_t value) { bytes_[offset & 0xFF] = value; }
  // Words are stored low byte first, as the processor stores them.
  std::uint16_t read16(std::uint16_t offset) const {
    return static_cast<std::uint16_t>(read8(offset) | read8(offset + 1) << 8);
  }
  void write16(std::uint16_t offset, std::uint16_t value) {
    write8(offset, static_cast<std::uint8_t>(value));
    write8(offset + 1, static_cast<std::uint8_t>(value >> 8));
  }

  void clear() { bytes_.fill(0); }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace vel3::machine
