/*
 * Checks how TranslatePageKey turns a browser's key name and modifiers into what a PC keyboard
 * would send. A key has three possible outcomes: a keystroke with scan code and character, a
 * Ctrl-Break, or no value, which leaves the key to the browser. The parameterised tables cover the
 * keystrokes, and the plain tests cover the other two outcomes.
 */
#include "frontends/web/page_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace vel3::frontends {
namespace {

constexpr PageModifiers kNone{};
constexpr PageModifiers kCtrl{.ctrl = true};
constexpr PageModifiers kAlt{.alt = true};
constexpr PageModifiers kMeta{.meta = true};
// AltGr, as browsers on many systems report it.
constexpr PageModifiers kCtrlAlt{.ctrl = true, .alt = true};

// A browser key and the keystroke it should give; character 0 marks a key that types nothing.
struct KeyCase {
  std::string_view key;
  PageModifiers modifiers;
  std::uint8_t scan_code;
  std::uint8_t character;
};

class PageKeyStroke : public testing::TestWithParam<KeyCase> {};

TEST_P(PageKeyStroke, GivesTheScanCodeAndCharacterOfAPcKeyboard) {
  const KeyCase& key = GetParam();
  const std::optional<PageInput> input = TranslatePageKey(key.key, key.modifiers);
  // Has to hold before input is dereferenced below.
  ASSERT_TRUE(input.has_value()) << key.key;
  EXPECT_EQ(input->kind, PageInput::Kind::kKeyStroke);
  EXPECT_EQ(input->stroke.scan_code, key.scan_code) << key.key;
  EXPECT_EQ(input->stroke.character, key.character) << key.key;
}

// Keys that type nothing are told apart by scan code alone. Enter, Escape and Tab also carry their
// control characters 13, 27 and 9.
INSTANTIATE_TEST_SUITE_P(
    KeysTheMagazineReads, PageKeyStroke,
    testing::Values(KeyCase{"Enter", kNone, 0x1C, 13}, KeyCase{"Escape", kNone, 0x01, 27},
                    KeyCase{"F1", kNone, 59, 0}, KeyCase{"Home", kNone, 71, 0},
                    KeyCase{"ArrowUp", kNone, 72, 0}, KeyCase{"PageUp", kNone, 73, 0},
                    KeyCase{"End", kNone, 79, 0}, KeyCase{"ArrowDown", kNone, 80, 0},
                    KeyCase{"PageDown", kNone, 81, 0}, KeyCase{"F10", kNone, 0x44, 0},
                    KeyCase{"ArrowLeft", kNone, 0x4B, 0}, KeyCase{"Tab", kNone, 0x0F, 9}));

// No Shift state is passed in, since the character already shows it: "7" and "&" share scan code
// 0x08, the US key that types both.
INSTANTIATE_TEST_SUITE_P(
    CharactersWithTheirUsKey, PageKeyStroke,
    testing::Values(KeyCase{"a", kNone, 0x1E, 'a'}, KeyCase{"A", kNone, 0x1E, 'A'},
                    KeyCase{"7", kNone, 0x08, '7'}, KeyCase{"&", kNone, 0x08, '&'},
                    KeyCase{" ", kNone, 0x39, ' '}, KeyCase{"?", kNone, 0x35, '?'},
                    KeyCase{"~", kNone, 0x29, '~'},
                    // Typed through another layout: the CP437 character, no scan code.
                    KeyCase{"\xC3\xA9", kNone, 0x00, 0x82},
                    // AltGr types characters, and names keys as usual.
                    KeyCase{"@", kCtrlAlt, 0x03, '@'}, KeyCase{"Enter", kCtrlAlt, 0x1C, 13}));

// The scan code stays that of the letter, and the character is the letter's low five bits in
// either case: 'a' is 0x61 and gives 0x01, 'Z' is 0x5A and gives 0x1A.
INSTANTIATE_TEST_SUITE_P(CtrlWithALetter, PageKeyStroke,
                         testing::Values(KeyCase{"a", kCtrl, 0x1E, 0x01},
                                         KeyCase{"Z", kCtrl, 0x2C, 0x1A},
                                         // Ctrl with a key without a character is that key.
                                         KeyCase{"ArrowDown", kCtrl, 80, 0}));

// C is the exception among the letters: with Ctrl it gives a break, not a keystroke with character
// 0x03.
TEST(PageKey, CtrlCAndCtrlPauseAreCtrlBreak) {
  for (const std::string_view key : {"c", "C", "Pause", "Cancel"}) {
    const std::optional<PageInput> input = TranslatePageKey(key, kCtrl);
    ASSERT_TRUE(input.has_value()) << key;
    EXPECT_EQ(input->kind, PageInput::Kind::kCtrlBreak) << key;
  }
}

// Modifiers decide some of these: "a" is a keystroke until Meta is held, and ArrowLeft until Alt
// is. Ctrl with "1" gives nothing, unlike Ctrl with a letter.
TEST(PageKey, LeavesTheBrowserItsOwnKeys) {
  const struct {
    std::string_view key;
    PageModifiers modifiers;
  } kBrowserKeys[] = {
      {"Shift", kNone},    {"Control", kNone},
      {"F11", kNone},      {"F12", kNone},
      {"Pause", kNone},    {"Unidentified", kNone},
      {"ArrowLeft", kAlt},  // back
      {"a", kMeta},        {"1", kCtrl},
      {"\xC3\xA9", kCtrl}, {"\xE2\x82\xAC", kNone},  // the euro sign has no CP437 character
      {"", kNone},
  };
  for (const auto& key : kBrowserKeys)
    EXPECT_FALSE(TranslatePageKey(key.key, key.modifiers).has_value()) << key.key;
}

// A name has to match in full. "ab" begins with a valid character and "Escape!" with a valid name,
// yet neither may give a keystroke.
TEST(PageKey, AKeyNameIsNotReadAsItsFirstCharacter) {
  EXPECT_FALSE(TranslatePageKey("Escape!", kNone).has_value());
  EXPECT_FALSE(TranslatePageKey("ab", kNone).has_value());
}

}  // namespace
}  // namespace vel3::frontends
