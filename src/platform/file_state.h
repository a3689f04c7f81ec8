#pragma once

#include <cstdint>

namespace vel3::platform {

// Whether a text or block file is open; a cleared file is closed.
enum class FileState : std::uint8_t { kClosed = 0, kOpen };

}  // namespace vel3::platform
