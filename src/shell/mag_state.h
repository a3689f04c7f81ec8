#pragma once

// The shell's global state, shared by the main routine, the main menu, the
// section browse and the index readers. It is one fixed set of fields that
// lives for the whole run; every field is zero (numbers 0, strings empty) when
// the program starts, and no routine resets it as a whole.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/str.h"

namespace vel3::shell {

// The most entries a section holds in the list tables.
inline constexpr int kSectionCapacity = 20;

// An array indexed from 1, as the list tables are: slot k is entry k.
template <class T, int N>
struct OneBasedArray {
  std::array<T, N> slots;

  T& operator[](int k) { return slots[static_cast<std::size_t>(k - 1)]; }
  const T& operator[](int k) const { return slots[static_cast<std::size_t>(k - 1)]; }
};

struct MagStateRecord {
  // Code of the last key read; an extended key is read as 0 and then as its
  // scan code, each read stored here in turn.
  std::uint16_t LastKey;
  // Menu item 1-8 while the menu runs, entry 1-SectionTotal while a list runs.
  std::int16_t ItemIndex;
  // The item chosen when the menu or the list last returned.
  std::int16_t Selected;
  // Resting label of the menu item being moved to.
  platform::Str255 MenuLabel;
  // Index key of the open section, such as "intro".
  platform::Str20 SectionKey;
  // Number of entries of the open section.
  std::int16_t SectionTotal;
  OneBasedArray<platform::Str30, kSectionCapacity> Titles;
  OneBasedArray<platform::Str78, kSectionCapacity> Descriptions;
  // Title and author of the chosen entry.
  platform::Str30 EntryTitle;
  platform::Str30 EntryAuthor;
  // After LoadSection the number of entries it read; after LoadEntry the
  // chosen entry's length in rows.
  std::int16_t EntryLines;
  // Offset 1-3 of the following list line being drawn.
  std::int16_t ListRow;
};

extern MagStateRecord MagState;

}  // namespace vel3::shell
