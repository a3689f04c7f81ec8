#pragma once

// The content file of every entry, by section key and item number. The names
// are bare, so the files are looked for in the current directory.

#include <array>
#include <span>
#include <string_view>

namespace vel3::content {

struct ContentFileRow {
  std::string_view key;
  // Item 1 first.
  std::span<const std::string_view> names;
};

inline constexpr int kContentSections = 7;

extern const std::array<ContentFileRow, kContentSections> ContentFileTable;

// What a pair that has no row opens.
inline constexpr std::string_view kFallbackContentPath = "C:\\Velmora\\Vel3\\Dat\\Ulkan.Bin";

}  // namespace vel3::content
