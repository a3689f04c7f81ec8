#pragma once

#include <string_view>
#include <vector>

namespace vel3::tools {

// Marks a byte that does not start a well-formed UTF-8 sequence.
inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// The characters of a UTF-8 text. Each ill-formed byte (a stray continuation
// byte, a truncated, overlong or surrogate sequence, a value past U+10FFFF)
// becomes one kInvalidUtf8, so positions still count one per character.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace vel3::tools
