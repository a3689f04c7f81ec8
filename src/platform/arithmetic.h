#pragma once

// Reals, and the divisions of the magazine code. A division by zero, a real
// division included, is runtime error 200 at the call that divided.

#include <cstdint>
#include <source_location>

namespace vel3::platform {

// At least the 39-bit fraction the magazine's arithmetic was written for.
using Real = double;

// Integer division truncated toward zero (`div`) and its remainder (`mod`).
// The one quotient that does not fit, the lowest value divided by -1, is a
// division fault as well, as on the processor.
std::int32_t IntegerDivide(std::int32_t dividend, std::int32_t divisor,
                           std::source_location location = std::source_location::current());
std::int32_t IntegerRemainder(std::int32_t dividend, std::int32_t divisor,
                              std::source_location location = std::source_location::current());
Real RealDivide(Real dividend, Real divisor,
                std::source_location location = std::source_location::current());

}  // namespace vel3::platform
