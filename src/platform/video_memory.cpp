/*
 * Turns reads and assignments of a VideoByte into single-byte accesses on the current machine,
 * which is looked up at each access.
 */
#include "platform/video_memory.h"

#include "platform/current_machine.h"

namespace vel3::platform {

VideoByte::operator std::uint8_t() const {
  return CurrentMachine().read8(linear_address_);
}

const VideoByte& VideoByte::operator=(std::uint8_t value) const {
  CurrentMachine().write8(linear_address_, value);
  return *this;
}

}  // namespace vel3::platform
