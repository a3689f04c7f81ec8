/*
 * Turns an address such as "arti/4" into the keystrokes that walk from the title to that entry.
 * SectionTable decides which sections and entries exist, and an address that does not fit gives
 * nullopt, not part of a walk.
 */
#include "app/reader_address.h"

#include <charconv>

#include "frontends/keys/pc_keys.h"
#include "shell/section_table.h"

namespace vel3::app {

using frontends::PcKey;
using frontends::StrokeOf;

std::optional<std::vector<machine::KeyStroke>> KeysToEntry(std::string_view address) {
  const std::size_t slash = address.find('/');
  if (slash == std::string_view::npos)
    return std::nullopt;
  const std::string_view key = address.substr(0, slash);
  const std::string_view number = address.substr(slash + 1);
  int item = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), item);
  // The number must fill the rest of the address: "4x" stops too early, and an empty number is an
  // error.
  if (error != std::errc() || end != number.data() + number.size())
    return std::nullopt;
  for (std::size_t section = 0; section < shell::SectionTable.size(); ++section) {
    if (shell::SectionTable[section].key != key)
      continue;
    if (item < 1 || item > shell::SectionTable[section].total)
      return std::nullopt;
    // Entry 4 of the section at index 2 gives Enter, two Downs, Enter, three Downs, Enter.
    std::vector<machine::KeyStroke> keys{StrokeOf(PcKey::kEnter)};
    keys.insert(keys.end(), section, StrokeOf(PcKey::kDown));
    keys.push_back(StrokeOf(PcKey::kEnter));
    keys.insert(keys.end(), static_cast<std::size_t>(item - 1), StrokeOf(PcKey::kDown));
    keys.push_back(StrokeOf(PcKey::kEnter));
    return keys;
  }
  return std::nullopt;
}

}  // namespace vel3::app
