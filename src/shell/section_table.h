#pragma once

// The seven sections of the issue, by the menu item that opens them.

#include <array>
#include <cstdint>
#include <string_view>

namespace vel3::shell {

struct SectionRow {
  // The section's key line in the index file.
  std::string_view key;
  // How many entries its list offers.
  std::int16_t total;
};

inline constexpr int kSections = 7;

// Row k - 1 belongs to menu item k.
inline constexpr std::array<SectionRow, kSections> SectionTable{{
    {"intro", 3},
    {"arti", 12},
    {"inter", 4},
    {"asc11", 16},
    {"packs", 5},
    {"group", 8},
    {"bb5", 2},
}};

}  // namespace vel3::shell
