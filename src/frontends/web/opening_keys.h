#pragma once

// The keys a page's address asks for (an entry to open), typed as a person
// who waits for each screen types them.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "machine/keyboard.h"

namespace vel3::frontends {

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
