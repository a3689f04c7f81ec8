// The number rule: sign, decimal or "$" hexadecimal, and the error position.

#include <gtest/gtest.h>

#include <string>

#include "platform/strings.h"

namespace vel3::platform {
namespace {

// An error position of 0 means success. Otherwise it is the 1-based place of the first character
// that does not fit, or one past the end when the text stops too early, as "-" gives 2. The value
// is then 0. A number out of range fails at the digit that takes it there: "99999999999" at 10,
// because nine nines still fit in 32 bits.
TEST(ParseNumberTest, ValuesAndErrorPositions) {
  struct Case {
    std::string text;
    std::int32_t value;
    int error_position;
  };
  const Case cases[] = {
      {"12", 12, 0},
      {" -7", -7, 0},
      {"$1F", 31, 0},
      {"$a", 10, 0},
      {"+5", 5, 0},
      {"   0042", 42, 0},
      {"12x", 0, 3},
      {"", 0, 1},
      {"   ", 0, 4},
      {"-", 0, 2},
      {"+", 0, 2},
      {"$", 0, 2},
      {"-$", 0, 3},
      {"$G", 0, 2},
      {"x", 0, 1},
      {"1 ", 0, 2},
      {"+-1", 0, 2},
      {"1.5", 0, 2},
      {"2147483647", 2147483647, 0},
      {"-2147483648", INT32_MIN, 0},
      {"2147483648", 0, 10},
      {"-2147483649", 0, 11},
      {"99999999999", 0, 10},
      {"$7FFFFFFF", 2147483647, 0},
      {"$FFFFFFFF", -1, 0},
      {"$80000000", INT32_MIN, 0},
      {"-$10", -16, 0},
      {"$000000001", 1, 0},
      {"$100000000", 0, 10},
      {"12$", 0, 3},
      {"$1Fg", 0, 4},
  };
  for (const Case& c : cases) {
    const NumberReading reading = ParseNumber(Str255(c.text));
    EXPECT_EQ(reading.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(reading.error_position, c.error_position) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vel3::platform
