#pragma once

// Reads UTF-8 one byte at a time, as text arrives from a terminal or a
// window system, possibly cut in the middle of a character.

#include <cstdint>
#include <optional>

namespace vel3::frontends {

class Utf8Decoder {
 public:
  static constexpr char32_t kReplacement = U'\uFFFD';

  // The character that this byte completes, if any. A malformed sequence
  // gives kReplacement; one cut short by a byte that cannot continue it is
  // dropped, and that byte is read afresh.
  std::optional<char32_t> feed(std::uint8_t byte);
  // A character has begun and is not complete.
  bool pending() const { return remaining_ != 0; }
  void reset() { remaining_ = 0; }

 private:
  char32_t code_ = 0;
  int remaining_ = 0;
  char32_t minimum_ = 0;
};

}  // namespace vel3::frontends
