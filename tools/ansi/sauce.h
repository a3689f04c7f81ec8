#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "tools/ansi/ansi_art.h"

namespace vel3::tools {

struct SauceSplit {
  // The art itself: everything before the record and its comment block.
  std::span<const std::uint8_t> content;
  std::optional<SauceRecord> record;
};

// Finds a SAUCE record in the last 128 bytes, with the comment block ("COMNT"
// and 64 bytes a line) in front of it when the record counts one.
SauceSplit SplitSauce(std::span<const std::uint8_t> bytes);

}  // namespace vel3::tools
