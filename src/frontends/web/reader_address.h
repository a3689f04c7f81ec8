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

namespace vel3::frontends {

// The keys to the entry, or nullopt when the address names none (an unknown
// section key, an entry its list does not offer, anything else).
std::optional<std::vector<machine::KeyStroke>> KeysToEntry(std::string_view address);

// Types one key of a list each time the program waits for a key and finds
// none, as a person who waits for each screen does.
class OpeningKeys {
 public:
  explicit OpeningKeys(std::vector<machine::KeyStroke> keys) : keys_(std::move(keys)) {}

  // The next key, or nullopt once all are typed.
  std::optional<machine::KeyStroke> next();

  bool used_up() const { return next_ == keys_.size(); }

 private:
  std::vector<machine::KeyStroke> keys_;
  std::size_t next_ = 0;
};

}  // namespace vel3::frontends
