/*
 * Copies up to 65535 bytes, with one overload for each pairing of ordinary and video memory.
 * Ordinary memory is accessed directly, while each video byte passes singly through the current
 * machine's `read8` or `write8`.
 */
#include "platform/move_bytes.h"

#include <cstring>

#include "platform/current_machine.h"

namespace vel3::platform {

void MoveBytes(const void* source, void* destination, std::uint16_t n) {
  std::memmove(destination, source, n);
}

void MoveBytes(const void* source, VideoPointer destination, std::uint16_t n) {
  machine::Machine& machine = CurrentMachine();
  const auto* bytes = static_cast<const std::uint8_t*>(source);
  for (std::uint32_t i = 0; i < n; ++i)
    machine.write8(destination.linear_address() + i, bytes[i]);
}

void MoveBytes(VideoPointer source, void* destination, std::uint16_t n) {
  machine::Machine& machine = CurrentMachine();
  auto* bytes = static_cast<std::uint8_t*>(destination);
  for (std::uint32_t i = 0; i < n; ++i)
    bytes[i] = machine.read8(source.linear_address() + i);
}

void MoveBytes(VideoPointer source, VideoPointer destination, std::uint16_t n) {
  machine::Machine& machine = CurrentMachine();
  const std::uint32_t from = source.linear_address();
  const std::uint32_t to = destination.linear_address();
  // Copying away from the overlap, downward when the destination lies above
  // the source, gives every byte as it was before the move.
  if (to > from) {
    // Here i runs from n down to 1 and i - 1 is the byte index, so the unsigned counter stops at 0
    // instead of wrapping. With from 0, to 2 and n 4, byte 3 is read before byte 1 lands on it.
    for (std::uint32_t i = n; i > 0; --i)
      machine.write8(to + i - 1, machine.read8(from + i - 1));
  } else {
    for (std::uint32_t i = 0; i < n; ++i)
      machine.write8(to + i, machine.read8(from + i));
  }
}

}  // namespace vel3::platform
