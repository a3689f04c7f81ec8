#include "frontends/interactive/utf8_decoder.h"

namespace vel3::frontends {

std::optional<char32_t> Utf8Decoder::feed(std::uint8_t byte) {
  if (remaining_ != 0) {
    if ((byte & 0xC0) == 0x80) {
      code_ = code_ << 6 | (byte & 0x3F);
      if (--remaining_ != 0)
        return std::nullopt;
      // Overlong forms, surrogates and values past U+10FFFF are not characters.
      if (code_ < minimum_ || (code_ >= 0xD800 && code_ <= 0xDFFF) || code_ > 0x10FFFF) {
        return kReplacement;
      }
      return code_;
    }
    // The sequence broke off: it is dropped, and this byte read afresh.
    remaining_ = 0;
  }
  if (byte < 0x80)
    return static_cast<char32_t>(byte);
  if ((byte & 0xE0) == 0xC0) {
    code_ = byte & 0x1F;
    remaining_ = 1;
    minimum_ = 0x80;
  } else if ((byte & 0xF0) == 0xE0) {
    code_ = byte & 0x0F;
    remaining_ = 2;
    minimum_ = 0x800;
  } else if ((byte & 0xF8) == 0xF0) {
    code_ = byte & 0x07;
    remaining_ = 3;
    minimum_ = 0x10000;
  } else {
    return kReplacement;
  }
  return std::nullopt;
}

}  // namespace vel3::frontends
