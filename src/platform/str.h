#pragma once

// Length-prefixed byte strings of a fixed capacity, as the magazine code keeps
// its text: one length byte and up to N character bytes, nothing allocated.
// Assigning a longer value keeps its first N characters and drops the rest.
// Positions are 1-based, as in every string routine of the platform.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vel3::platform {

template <std::size_t N>
class Str {
  static_assert(N >= 1 && N <= 255, "a length-prefixed string holds at most 255 characters");

 public:
  static constexpr std::uint8_t kCapacity = static_cast<std::uint8_t>(N);

  constexpr Str() = default;
  // From a literal or any run of bytes (embedded control bytes are kept).
  constexpr Str(const char* text) : Str(std::string_view(text)) {}
  constexpr Str(std::string_view text) { assign(text); }
  // From a string of another capacity; a longer one is cut.
  template <std::size_t M>
  constexpr Str(const Str<M>& other) {
    assign(other.bytes(), other.length());
  }
  template <std::size_t M>
  constexpr Str& operator=(const Str<M>& other) {
    assign(other.bytes(), other.length());
    return *this;
  }

  constexpr std::uint8_t length() const { return length_; }
  // Shortens the string, or lengthens it over the bytes already stored there.
  constexpr void set_length(std::size_t length) {
    length_ = static_cast<std::uint8_t>(std::min(length, N));
  }

  // The character at 1-based position (1 … Length()).
  constexpr std::uint8_t& operator[](std::size_t position) { return chars_[position - 1]; }
  constexpr std::uint8_t operator[](std::size_t position) const { return chars_[position - 1]; }

  constexpr const std::uint8_t* bytes() const { return chars_.data(); }
  constexpr std::uint8_t* bytes() { return chars_.data(); }
  std::string_view text() const {
    return std::string_view(reinterpret_cast<const char*>(chars_.data()), length_);
  }

 private:
  constexpr void assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
    for (std::size_t i = 0; i < length_; ++i)
      chars_[i] = static_cast<std::uint8_t>(text[i]);
  }
  constexpr void assign(const std::uint8_t* bytes, std::size_t length) {
    length_ = static_cast<std::uint8_t>(std::min(length, N));
    for (std::size_t i = 0; i < length_; ++i)
      chars_[i] = bytes[i];
  }

  std::uint8_t length_ = 0;
  std::array<std::uint8_t, N> chars_{};
};

using Str255 = Str<255>;
using Str78 = Str<78>;
using Str30 = Str<30>;
using Str20 = Str<20>;

}  // namespace vel3::platform
