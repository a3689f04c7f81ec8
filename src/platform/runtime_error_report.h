#pragma once

// The two texts a runtime error leaves behind: the report on standard output,
// "Runtime error NNN at SSSS:OOOO." with CR LF, and one line on standard error
// that tells a person which file failed and how.

#include <cstdint>
#include <source_location>
#include <string>

#include "platform/io_result.h"

namespace vel3::platform {

// SSSS:OOOO for a call: the segment is a hash of the source file's base name,
// the offset its line, so one call gives the same location in every build of
// the same sources.
std::string RuntimeErrorLocation(const std::source_location& location);

std::string RuntimeErrorReport(std::uint16_t number, const std::source_location& location);

// `io` is the pending I/O failure when the error came from a file operation
// (its code equal to number), otherwise one with code 0.
std::string RuntimeErrorExplanation(std::uint16_t number, const IoFailure& io);

}  // namespace vel3::platform
