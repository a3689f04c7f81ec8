/*
 * Hands out the listed keys in order, each one once.
 */
#include "frontends/web/opening_keys.h"

namespace vel3::frontends {

std::optional<machine::KeyStroke> OpeningKeys::next() {
  if (used_up())
    return std::nullopt;
  return keys_[next_++];
}

}  // namespace vel3::frontends
