#pragma once

// The one pending I/O result of the program: 0, or the error number of the
// file operation that failed. File operations do not stop the program; the
// next `CheckIo` does, with a runtime error of that number.

#include <cstdint>
#include <source_location>
#include <string_view>

namespace vel3::platform {

// Error numbers beyond the system's own that the file services raise.
inline constexpr std::uint16_t kIoShortBlockRead = 100;
inline constexpr std::uint16_t kIoFileNotOpen = 103;
inline constexpr std::uint16_t kIoInvalidNumber = 106;

// The file operation a pending result came from, for the message to a person.
enum class IoOperation : std::uint8_t { kOpen, kRead, kReadNumber, kClose };

// Gives the pending I/O result and resets it to 0.
std::uint16_t FetchIoResult();
// Ends the program with a runtime error when an I/O result is pending; the
// report names this call's location.
void CheckIo(std::source_location location = std::source_location::current());

// Stores an error number as the pending result, with the file and operation it
// came from. The file services call it; a code of 0 does nothing.
void SetIoResult(std::uint16_t code, std::string_view file_name, IoOperation operation);
bool IoResultPending();

// The pending result with the file and operation it came from (a code of 0
// when none is pending), for the message that names them.
struct IoFailure {
  std::uint16_t code = 0;
  std::string_view file_name;
  IoOperation operation = IoOperation::kOpen;
};
IoFailure PendingIoFailure();

}  // namespace vel3::platform
