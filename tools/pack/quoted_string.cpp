/*
 * Builds a quoted string byte by byte, escaping what JSON and TOML do not allow bare.
 */
#include "tools/pack/quoted_string.h"

#include <cstdio>

namespace vel3::tools {

std::string QuotedString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters below
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace vel3::tools
