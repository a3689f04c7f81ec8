#pragma once

// UTF-8 text read from a file, checked character by character.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vel3::frontends {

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

}  // namespace vel3::frontends
