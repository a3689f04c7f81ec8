#pragma once

// A second, deliberately plain reading of the index file, written from the
// rules of the text reader and of the two index readers alone: the fuzz
// target compares what LoadSection and LoadEntry leave in MagState with it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vel3::fuzz {

inline constexpr int kModelSlots = 20;

struct SectionReading {
  // Entries read; slots 1..entries hold their texts.
  int entries = 0;
  std::array<std::string, kModelSlots + 1> titles;
  std::array<std::string, kModelSlots + 1> descriptions;
};

struct EntryReading {
  std::string title;
  std::string author;
  // The length token's value, or the runtime error it raises.
  std::int32_t length = 0;
  bool bad_number = false;
};

SectionReading ModelLoadSection(std::string_view file, std::string_view key, int total);
EntryReading ModelLoadEntry(std::string_view file, std::string_view key, int selected);

}  // namespace vel3::fuzz
