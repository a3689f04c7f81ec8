/*
 * Checks the conversion between code page 437 and Unicode in both directions, and the UTF-8
 * encoder beside it. A sweep over all 256 codes shows that the table is one-to-one, known pairs
 * pin it to the right characters, and a third set must have no code at all.
 */
#include "machine/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vel3::machine {
namespace {

TEST(Cp437Table, EveryCodeHasItsOwnCharacterAndComesBack) {
  std::set<char32_t> characters;
  for (int code = 0; code < 256; ++code) {
    const char32_t character = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    // insert reports false for a character already in the set, which would mean that two codes
    // share it.
    EXPECT_TRUE(characters.insert(character).second) << "code " << code << " repeats a character";
    // A character without a code comes back as nullopt, which equals no number, so that fails here
    // too.
    EXPECT_EQ(UnicodeToCp437(character), code) << "code " << code;
  }
}

struct KnownPoint {
  std::uint8_t code;
  char32_t character;
};

class Cp437KnownPoints : public testing::TestWithParam<KnownPoint> {};

TEST_P(Cp437KnownPoints, MapBothWays) {
  EXPECT_EQ(Cp437ToUnicode(GetParam().code), GetParam().character);
  EXPECT_EQ(UnicodeToCp437(GetParam().character), GetParam().code);
}

// Codes below 0x20 and 0x7F stand for the glyphs the adapter draws, not for control characters;
// 0x00 is given the visible symbol for null.
INSTANTIATE_TEST_SUITE_P(
    Table, Cp437KnownPoints,
    testing::Values(KnownPoint{0x00, U'␀'}, KnownPoint{0x01, U'☺'}, KnownPoint{0x03, U'♥'},
                    KnownPoint{0x0D, U'♪'}, KnownPoint{0x1F, U'▼'}, KnownPoint{0x20, U' '},
                    KnownPoint{0x63, U'c'}, KnownPoint{0x7C, U'|'}, KnownPoint{0x7E, U'~'},
                    KnownPoint{0x7F, U'⌂'}, KnownPoint{0x80, U'Ç'}, KnownPoint{0xB0, U'░'},
                    KnownPoint{0xB3, U'│'}, KnownPoint{0xC4, U'─'}, KnownPoint{0xCD, U'═'},
                    KnownPoint{0xDB, U'█'}, KnownPoint{0xE1, U'ß'}, KnownPoint{0xF9, U'∙'},
                    KnownPoint{0xFA, U'·'}, KnownPoint{0xFE, U'■'}, KnownPoint{0xFF, U'\u00A0'}));

class Cp437Missing : public testing::TestWithParam<char32_t> {};

// β has no code although 0xE1 looks much like it, because that code belongs to ß.
TEST_P(Cp437Missing, HasNoCode) {
  EXPECT_EQ(UnicodeToCp437(GetParam()), std::nullopt);
}

// Control characters are not in the table: their codes stand for glyphs.
INSTANTIATE_TEST_SUITE_P(Table, Cp437Missing,
                         testing::Values(U'\0', U'\t', U'\n', U'\r', U'\x7F', U'€', U'β', U'\uFEFF',
                                         U'\U0010FFFF'));

struct Encoding {
  char32_t character;
  std::string utf8;
};

class Utf8Encoding : public testing::TestWithParam<Encoding> {};

TEST_P(Utf8Encoding, AppendsTheBytes) {
  // The text starts with a character so that replacing it instead of appending would show.
  std::string text = "x";
  AppendUtf8(text, GetParam().character);
  EXPECT_EQ(text, "x" + GetParam().utf8);
}

// Takes the last character of each encoded length and the first of the next, such as U+07FF with
// two bytes and U+0800 with three. For é, 0xE9, the top bits give 0xC0 + 3 and the low six give
// 0x80 + 0x29, hence C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Encoding,
    testing::Values(Encoding{U'A', "A"}, Encoding{U'\u007F', "\x7F"},
                    Encoding{U'\u0080', "\xC2\x80"}, Encoding{U'é', "\xC3\xA9"},
                    Encoding{U'\u07FF', "\xDF\xBF"}, Encoding{U'\u0800', "\xE0\xA0\x80"},
                    Encoding{U'█', "\xE2\x96\x88"}, Encoding{U'\uFFFF', "\xEF\xBF\xBF"},
                    Encoding{U'\U00010000', "\xF0\x90\x80\x80"},
                    Encoding{U'\U0010FFFF', "\xF4\x8F\xBF\xBF"}));

}  // namespace
}  // namespace vel3::machine
