/*
 * Tests the operands before dividing, so a fault is raised with the caller's source location.
 */
#include "platform/arithmetic.h"

#include <limits>

#include "platform/program.h"

namespace vel3::platform {
namespace {

// -2147483648 / -1 would be 2147483648, one above the largest int32.
bool DivisionFaults(std::int32_t dividend, std::int32_t divisor) {
  return divisor == 0 || (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1);
}

}  // namespace

std::int32_t IntegerDivide(std::int32_t dividend, std::int32_t divisor,
                           std::source_location location) {
  if (DivisionFaults(dividend, divisor))
    RaiseRuntimeError(kRuntimeDivisionByZero, location);
  return dividend / divisor;
}

std::int32_t IntegerRemainder(std::int32_t dividend, std::int32_t divisor,
                              std::source_location location) {
  // Needed even though a remainder by -1 would be 0: C++ leaves % undefined when the quotient
  // overflows.
  if (DivisionFaults(dividend, divisor))
    RaiseRuntimeError(kRuntimeDivisionByZero, location);
  // The result takes the dividend's sign: -7 and 2 give -1.
  return dividend % divisor;
}

Real RealDivide(Real dividend, Real divisor, std::source_location location) {
  // Negative zero compares equal to 0 and faults too.
  if (divisor == 0)
    RaiseRuntimeError(kRuntimeDivisionByZero, location);
  return dividend / divisor;
}

}  // namespace vel3::platform
