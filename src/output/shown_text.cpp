/*
 * Decodes text one UTF-8 character at a time and copies it through, spelling out control
 * characters and ill-formed bytes in ASCII; whole messages take the same path line by line.
 */
#include "output/shown_text.h"

#include <cstdio>

#include "output/utf8_text.h"

namespace vel3::output {

bool IsControlCharacter(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

std::string CodePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

std::string ShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    const Utf8Character character = DecodeUtf8Character(text, position);
    if (character.value == kInvalidUtf8) {
      char byte[8];
      // Without the cast, a signed char holding 0x9B would widen to 0xFFFFFF9B.
      std::snprintf(byte, sizeof byte, "\\x%02X", static_cast<unsigned char>(text[position]));
      shown += byte;
    } else if (IsControlCharacter(character.value)) {
      shown += CodePointName(character.value);
    } else {
      shown += text.substr(position, character.length);
    }
    // An ill-formed byte has length 1, so a truncated E2 82 comes out as \xE2\x82.
    position += character.length;
  }
  return shown;
}

std::string ShownMessage(std::string_view message) {
  std::string shown;
  for (std::size_t start = 0;;) {
    const std::size_t end = message.find('\n', start);
    // Split first, because ShownText would turn the line break itself into U+000A; "a\n" ends with
    // an empty piece.
    shown += ShownText(message.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos)
      return shown;
    shown += '\n';
    start = end + 1;
  }
}

}  // namespace vel3::output
