#pragma once

// The 32 KB colour text buffer at segment B800h, reached through the machine's
// memory bus byte by byte, as a program's `Mem[$B800:offset]` reaches it.
//
//   VideoMemory[offset] = value;                  // one byte
//   MoveBytes(picture_cells, VideoMemory, 4000);  // a picture into page 0
//   MoveBytes(picture_cells, VideoMemory + 8000, 4000);

#include <cstdint>

namespace vel3::platform {

class VideoByte;

// A byte offset into the colour text buffer, used like a pointer.
class VideoPointer {
 public:
  static constexpr std::uint16_t kSegment = 0xB800;
  static constexpr std::uint32_t kSizeBytes = 32768;

  constexpr explicit VideoPointer(std::uint32_t offset) : offset_(offset) {}

  constexpr std::uint32_t offset() const { return offset_; }
  // The real-mode linear address of the byte this points at.
  constexpr std::uint32_t linear_address() const { return kSegment * 16u + offset_; }

  constexpr VideoPointer operator+(std::uint32_t bytes) const {
    return VideoPointer(offset_ + bytes);
  }
  VideoByte operator[](std::uint32_t index) const;

  friend constexpr bool operator==(VideoPointer, VideoPointer) = default;

 private:
  std::uint32_t offset_;
};

// One byte of the buffer: reading it reads video memory, assigning to it writes.
class VideoByte {
 public:
  constexpr explicit VideoByte(std::uint32_t linear_address) : linear_address_(linear_address) {}
  operator std::uint8_t() const;
  const VideoByte& operator=(std::uint8_t value) const;
  const VideoByte& operator=(const VideoByte& other) const {
    return *this = static_cast<std::uint8_t>(other);
  }

 private:
  std::uint32_t linear_address_;
};

inline VideoByte VideoPointer::operator[](std::uint32_t index) const {
  return VideoByte(linear_address() + index);
}

// The start of the buffer: page 0, where text and pictures go.
inline constexpr VideoPointer VideoMemory{0};

// Byte offset of the cell at 1-based (column, row) of a page.
constexpr std::uint32_t CellOffset(int column, int row) {
  return static_cast<std::uint32_t>((row - 1) * 160 + (column - 1) * 2);
}

}  // namespace vel3::platform
