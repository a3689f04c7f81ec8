/*
 * Decodes UTF-8 strictly, driven by the lead byte: it fixes the sequence length and the range of
 * the second byte, and the bytes behind it are checked while their bits are gathered. Decoding a
 * whole text steps on by each returned length, so after an ill-formed byte it tries again at the
 * very next one.
 */
#include "frontends/files/utf8_text.h"

#include <cstdint>

namespace vel3::frontends {
namespace {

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
  // Length 0 refuses continuation bytes, C0 and C1 (overlong forms only) and F5 upwards.
  return {};
}

}  // namespace

Utf8Character DecodeUtf8Character(std::string_view text, std::size_t position) {
  const auto lead = static_cast<std::uint8_t>(text[position]);
  if (lead < 0x80)
    return {lead, 1};
  const SequenceShape shape = ShapeOf(lead);
  // Tested before the loop, which would otherwise read past the end of a truncated sequence.
  if (shape.length == 0 || position + static_cast<std::size_t>(shape.length) > text.size())
    return {};
  // The mask keeps the lead's payload bits: E2 82 AC starts with E2 & 0F = 2, then takes six bits
  // per byte to reach 20AC.
  char32_t value = lead & (0x7F >> shape.length);
  for (int index = 1; index < shape.length; ++index) {
    const auto next = static_cast<std::uint8_t>(text[position + static_cast<std::size_t>(index)]);
    const std::uint8_t min = index == 1 ? shape.second_min : 0x80;
    const std::uint8_t max = index == 1 ? shape.second_max : 0xBF;
    if (next < min || next > max)
      return {};
    value = (value << 6) | (next & 0x3F);
  }
  return {value, static_cast<std::size_t>(shape.length)};
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> characters;
  for (std::size_t position = 0; position < text.size();) {
    const Utf8Character character = DecodeUtf8Character(text, position);
    characters.push_back(character.value);
    position += character.length;
  }
  return characters;
}

}  // namespace vel3::frontends
