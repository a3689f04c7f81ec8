#include "output/utf8_text.h"

#include <cstdint>

namespace vel3::output {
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
  return {};
}

}  // namespace

std::optional<char32_t> Utf8Decoder::feed(std::uint8_t byte) {
  if (remaining_ != 0) {
    if (continues(byte)) {
      code_ = code_ << 6 | (byte & 0x3F);
      next_min_ = 0x80;
      next_max_ = 0xBF;
      if (--remaining_ != 0)
        return std::nullopt;
      return code_;
    }
    // The sequence broke off: it is dropped, and this byte read afresh.
    remaining_ = 0;
  }
  if (byte < 0x80)
    return static_cast<char32_t>(byte);
  const SequenceShape shape = ShapeOf(byte);
  if (shape.length == 0)
    return kReplacement;
  code_ = byte & (0x7F >> shape.length);
  remaining_ = shape.length - 1;
  next_min_ = shape.second_min;
  next_max_ = shape.second_max;
  return std::nullopt;
}

Utf8Character DecodeUtf8Character(std::string_view text, std::size_t position) {
  Utf8Decoder decoder;
  for (std::size_t index = position; index < text.size(); ++index) {
    const auto byte = static_cast<std::uint8_t>(text[index]);
    if (index > position && !decoder.continues(byte))
      return {};
    if (const std::optional<char32_t> character = decoder.feed(byte)) {
      // A replacement from the first byte is a byte that begins nothing; the
      // character U+FFFD itself takes three.
      if (index == position && *character == Utf8Decoder::kReplacement)
        return {};
      return {*character, index - position + 1};
    }
  }
  // Cut short by the end of the text.
  return {};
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

}  // namespace vel3::output
