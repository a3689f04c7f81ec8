/*
 * Decodes UTF-8 strictly: the lead byte selects a length and a range for the second byte, and the
 * remaining bytes are checked while the value is built up.
 */
#include "tools/textart/utf8_decoder.h"

#include <cstdint>

namespace vel3::tools {
namespace {

// A length of 0 means the byte cannot start a multi-byte sequence.
struct SequenceShape {
  int length = 0;
  // The second byte has a narrower range than the others after some lead
  // bytes: that is what rules out overlong forms, surrogates and values past
  // U+10FFFF.
  std::uint8_t second_min = 0x80;
  std::uint8_t second_max = 0xBF;
};

SequenceShape ShapeOf(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2};
  if (lead == 0xE0)
    return {3, 0xA0, 0xBF};
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3};
  if (lead == 0xF0)
    return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4};
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  return {};
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> characters;
  std::size_t position = 0;
  while (position < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[position]);
    if (lead < 0x80) {
      characters.push_back(lead);
      ++position;
      continue;
    }
    const SequenceShape shape = ShapeOf(lead);
    // The length test also keeps the loop below from reading past the text.
    bool well_formed = shape.length > 0 && position + shape.length <= text.size();
    // Strips the length bits from the lead byte. For E2 94 80 the value goes 2h, 94h, 2500h.
    char32_t value = lead & (0x7F >> shape.length);
    for (int index = 1; well_formed && index < shape.length; ++index) {
      const auto next = static_cast<std::uint8_t>(text[position + index]);
      const std::uint8_t min = index == 1 ? shape.second_min : 0x80;
      const std::uint8_t max = index == 1 ? shape.second_max : 0xBF;
      well_formed = next >= min && next <= max;
      value = (value << 6) | (next & 0x3F);
    }
    if (well_formed) {
      characters.push_back(value);
      position += shape.length;
    } else {
      characters.push_back(kInvalidUtf8);
      // Skips only the lead byte, so a good character right after it survives: E2 41 gives one
      // marker, then "A".
      ++position;
    }
  }
  return characters;
}

}  // namespace vel3::tools
