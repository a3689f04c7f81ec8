/*
 * Reads a signed 32-bit number in one pass: blanks, sign, an optional "$", then digits. The cursor
 * i doubles as the error position, so a failure reports where the pass stopped.
 */
#include <cstdint>

#include "platform/strings.h"

namespace vel3::platform {
namespace {

int DigitValue(std::uint8_t c, int base) {
  // 99 lies above both bases, so an unmatched character falls through to -1.
  int value = 99;
  if (c >= '0' && c <= '9')
    value = c - '0';
  if (base == 16 && c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  if (base == 16 && c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  return value < base ? value : -1;
}

NumberReading Failure(int position) {
  return NumberReading{0, static_cast<std::uint16_t>(position)};
}

}  // namespace

NumberReading ParseNumber(Str255 s) {
  const int length = s.length();
  int i = 1;
  while (i <= length && s[i] == ' ')
    ++i;
  bool negative = false;
  if (i <= length && (s[i] == '+' || s[i] == '-'))
    negative = s[i++] == '-';
  int base = 10;
  if (i <= length && s[i] == '$') {
    base = 16;
    ++i;
  }
  // The magnitude a digit may not push past: 2^31 for decimals (2^31 itself
  // only after a minus sign), 2^32 - 1 for hexadecimal, taken as signed.
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  const int first_digit = i;
  for (; i <= length; ++i) {
    const int digit = DigitValue(s[i], base);
    if (digit < 0)
      break;
    // The magnitude is at most 2^32 - 1 before this step, so 64 bits hold the product and the
    // check below sees the true value.
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    if (magnitude > limit)
      return Failure(i);
  }
  if (i == first_digit)
    return Failure(i);
  if (i <= length)
    return Failure(i);
  auto value = static_cast<std::uint32_t>(magnitude);
  // Unsigned negation also covers -2147483648: 80000000h negates to itself and reads as the
  // smallest signed value.
  if (negative)
    value = 0u - value;
  return NumberReading{static_cast<std::int32_t>(value), 0};
}

}  // namespace vel3::platform
