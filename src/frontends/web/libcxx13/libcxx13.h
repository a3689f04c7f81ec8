#pragma once

// The C++20 library pieces that the tree uses and Emscripten's libc++ 13 lacks,
// as plain functions with the standard's names and results. The web build
// includes this header before every source; with a newer libc++ it adds
// nothing.

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <iterator>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) To bit_cast(const From& from)
noexcept {
  To to;
  memcpy(&to, &from, sizeof(To));
  return to;
}

namespace ranges {

template <class I1, class I2>
struct mismatch_result {
  I1 in1;
  I2 in2;
};

template <class R1, class R2, class Predicate = std::equal_to<>>
bool equal(R1&& first, R2&& second, Predicate predicate = {}) {
  return std::equal(std::begin(first), std::end(first), std::begin(second), std::end(second),
                    predicate);
}

template <class R1, class R2>
auto mismatch(R1&& first, R2&& second) {
  auto [in1, in2] =
      std::mismatch(std::begin(first), std::end(first), std::begin(second), std::end(second));
  return mismatch_result<decltype(in1), decltype(in2)>{in1, in2};
}

}  // namespace ranges
}  // namespace std

#endif
