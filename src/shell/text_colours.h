#pragma once

// The text colours the magazine's live text is written in.

#include <cstdint>

namespace vel3::shell {

inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kWhite = 15;

}  // namespace vel3::shell
