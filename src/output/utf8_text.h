#pragma once

// UTF-8, read from a file or as it arrives from a terminal or a window
// system, checked character by character by one rule: overlong forms,
// surrogates and values past U+10FFFF are ill-formed, and a byte that cannot
// continue a sequence ends it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vel3::output {

// Marks a byte that does not start a well-formed UTF-8 sequence.
inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

struct Utf8Character {
  // kInvalidUtf8 for an ill-formed byte.
  char32_t value = kInvalidUtf8;
  // The bytes it takes: 1 for an ill-formed byte.
  std::size_t length = 1;
};

// The character that begins at `position` (less than the text's size). An
// ill-formed byte (a stray continuation byte, a truncated, overlong or
// surrogate sequence, a value past U+10FFFF) is one kInvalidUtf8.
Utf8Character DecodeUtf8Character(std::string_view text, std::size_t position);

// The characters of a UTF-8 text; each ill-formed byte becomes one
// kInvalidUtf8, so positions still count one per character.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// Reads UTF-8 one byte at a time, as text arrives, possibly cut in the middle
// of a character.
class Utf8Decoder {
 public:
  static constexpr char32_t kReplacement = U'\uFFFD';

  // The character that this byte completes, if any. A byte that begins no
  // sequence gives kReplacement; a sequence cut short by a byte that cannot
  // continue it is dropped, and that byte is read afresh.
  std::optional<char32_t> feed(std::uint8_t byte);
  // Whether `byte` continues the character begun.
  bool continues(std::uint8_t byte) const {
    return remaining_ != 0 && byte >= next_min_ && byte <= next_max_;
  }
  // A character has begun and is not complete.
  bool pending() const { return remaining_ != 0; }
  void reset() { remaining_ = 0; }

 private:
  char32_t code_ = 0;
  int remaining_ = 0;
  std::uint8_t next_min_ = 0x80;
  std::uint8_t next_max_ = 0xBF;
};

}  // namespace vel3::output
