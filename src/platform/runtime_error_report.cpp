/*
 * Builds the texts for a runtime error from its number, the source location of the call and the
 * I/O failure that may have caused it. The report joins the padded number to a location made from
 * a hash of the source file's base name and the line. The explanation uses file wording only when
 * the failure's code matches the number. Nothing here prints or keeps state; the caller gets new
 * strings.
 */
#include "platform/runtime_error_report.h"

#include <cstdio>
#include <string_view>

namespace vel3::platform {
namespace {

// Cuts at the last separator of either kind, so the directory a build ran in does not change the
// hash. A path without one comes back whole.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// FNV-1a, folded to 16 bits.
std::uint16_t HashToSegment(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    // The cast stops a negative char from sign-extending into the upper 24 bits, which would make
    // the hash depend on whether char is signed.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  // The upper half is XORed into the lower, so 0x12345678 folds to 0x1234 ^ 0x5678 = 0x444C.
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
}

std::string_view DescribeIoError(std::uint16_t number, std::string_view file_name,
                                 IoOperation operation) {
  switch (number) {
    case 2:
      // A bare name is looked for in the current directory, the magazine's folder.
      return file_name.find_first_of(":\\/") == std::string_view::npos
                 ? "file not found in the magazine folder"
                 : "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "access denied";
    case 6:
      return "invalid file handle";
    case 100:
      return "the file ended before a whole block could be read";
    case 103:
      return "the file is not open";
    case 106:
      return "a number was expected";
    case 150:
      return "the disk is write-protected";
    case 152:
      return "the drive is not ready";
    case 162:
      return "general failure of the drive";
    default:
      break;
  }
  // Numbers without wording of their own are described by the operation that failed.
  switch (operation) {
    case IoOperation::kOpen:
      return "the file could not be opened";
    case IoOperation::kRead:
    case IoOperation::kReadNumber:
      return "the file could not be read";
    case IoOperation::kClose:
      return "the file could not be closed";
  }
  return "the file operation failed";
}

}  // namespace

std::string RuntimeErrorLocation(const std::source_location& location) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X",
                static_cast<unsigned>(HashToSegment(BaseName(location.file_name()))),
                static_cast<unsigned>(location.line() & 0xFFFF));
  return text;
}

std::string RuntimeErrorReport(std::uint16_t number, const std::source_location& location) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(number));
  return "Runtime error " + std::string(digits) + " at " + RuntimeErrorLocation(location) + ".\r\n";
}

std::string RuntimeErrorExplanation(std::uint16_t number, const IoFailure& io) {
  std::string text = "vel3: ";
  // An IoFailure with code 0 means no file failed; without the second test, number 0 would match
  // it and be blamed on a file.
  if (io.code == number && number != 0) {
    text += std::string(io.file_name) + ": " +
            std::string(DescribeIoError(number, io.file_name, io.operation));
  } else if (number == 200) {
    text += "division by zero";
  } else {
    text += "the program stopped";
  }
  return text + " (runtime error " + std::to_string(number) + ")\n";
}

}  // namespace vel3::platform
