#pragma once

// The address of an entry in the reader's page, the part behind its "#":
// "arti/4" is entry 4 of the section "arti". The page hands it over, and the
// magazine is typed the keys a person would type from its start to that
// entry: a key for the title, Down to the section's menu item, Enter, Down to
// the entry, Enter.

#include <optional>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace vel3::app {

// The keys to the entry, or nullopt when the address names none (an unknown
// section key, an entry its list does not offer, anything else).
std::optional<std::vector<machine::KeyStroke>> KeysToEntry(std::string_view address);

}  // namespace vel3::app
