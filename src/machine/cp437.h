#pragma once

// Code page 437, the adapter's character set, and the Unicode characters that
// stand for it wherever text leaves or enters the emulated PC (terminal front
// end, text-art sources).

#include <cstdint>
#include <optional>
#include <string>

namespace vel3::machine {

// The Unicode character shown for a CP437 code. Codes 01h-1Fh and 7Fh give
// their glyphs (smileys, card suits, arrows, house), not control characters,
// and 00h, a blank glyph on the adapter, gives U+2400 so that every one of the
// 256 codes has a character of its own and the table can be read both ways.
char32_t Cp437ToUnicode(std::uint8_t code);

// The CP437 code of a Unicode character, if it is one of the 256 characters
// Cp437ToUnicode gives.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// Appends the UTF-8 encoding of a Unicode scalar value.
void AppendUtf8(std::string& text, char32_t character);

}  // namespace vel3::machine
