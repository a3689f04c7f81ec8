// The key script: its tokens, their codes, their timing and its errors.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "frontends/headless/key_script.h"
#include "frontends/headless/scripted_keys.h"
#include "machine/keyboard.h"
#include "machine/run_stopped.h"

namespace vel3::frontends {
namespace {

// Machine time counts nanoseconds, while the script's delays are in milliseconds.
constexpr machine::MachineTime kMillisecond = 1'000'000;

struct TokenCase {
  const char* token;
  std::uint8_t scan_code;
  std::uint8_t character;
};

// Keys that type no character carry 0x00 and are told apart by scan code alone. The last two rows
// show that names match in any case. No delay may be set, since a key without one is typed by
// other rules than a timed key.
TEST(KeyScript, EveryNamedKeyHasItsPcCodes) {
  const std::vector<TokenCase> cases{
      {"Enter", 0x1C, 0x0D},     {"Esc", 0x01, 0x1B},   {"Up", 0x48, 0x00},    {"Down", 0x50, 0x00},
      {"Left", 0x4B, 0x00},      {"Right", 0x4D, 0x00}, {"PgUp", 0x49, 0x00},  {"PgDn", 0x51, 0x00},
      {"Home", 0x47, 0x00},      {"End", 0x4F, 0x00},   {"F1", 0x3B, 0x00},    {"F2", 0x3C, 0x00},
      {"F5", 0x3F, 0x00},        {"F10", 0x44, 0x00},   {"Space", 0x39, 0x20}, {"Tab", 0x0F, 0x09},
      {"Backspace", 0x0E, 0x08}, {"enter", 0x1C, 0x0D}, {"PGDN", 0x51, 0x00},
  };
  for (const TokenCase& c : cases) {
    const std::vector<ScriptedKey> keys = ParseKeyScript(c.token);
    ASSERT_EQ(keys.size(), 1u) << c.token;
    EXPECT_EQ(keys[0].kind, ScriptedKey::Kind::kKeyStroke) << c.token;
    EXPECT_EQ(keys[0].stroke.scan_code, c.scan_code) << c.token;
    EXPECT_EQ(keys[0].stroke.character, c.character) << c.token;
    EXPECT_FALSE(keys[0].delay_ms) << c.token;
  }
}

// A shifted character shares the scan code of its key: '1' and '!' are both 0x02, 'a' and 'A' both
// 0x1E. In ''' the outer quotes delimit the middle one, which is the character typed.
TEST(KeyScript, QuotedCharactersTypeThemselvesWithTheirKeysScanCode) {
  const std::vector<TokenCase> cases{
      {"'a'", 0x1E, 'a'}, {"'A'", 0x1E, 'A'},  {"'q'", 0x10, 'q'}, {"'m'", 0x32, 'm'},
      {"'z'", 0x2C, 'z'}, {"'1'", 0x02, '1'},  {"'0'", 0x0B, '0'}, {"'!'", 0x02, '!'},
      {"'?'", 0x35, '?'}, {"'''", 0x28, '\''}, {"'~'", 0x29, '~'}, {"'-'", 0x0C, '-'},
  };
  for (const TokenCase& c : cases) {
    const std::vector<ScriptedKey> keys = ParseKeyScript(c.token);
    ASSERT_EQ(keys.size(), 1u) << c.token;
    EXPECT_EQ(keys[0].stroke.scan_code, c.scan_code) << c.token;
    EXPECT_EQ(keys[0].stroke.character, c.character) << c.token;
  }
}

TEST(KeyScript, CtrlBreakIsAKindOfItsOwn) {
  const std::vector<ScriptedKey> keys = ParseKeyScript("Ctrl-Break");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].kind, ScriptedKey::Kind::kCtrlBreak);
}

// The delay is optional, and +0 is not the same as none: it gives a timed key with a delay of
// zero, whereas a key without a delay waits until the program asks for one. Spaces, tabs and
// newlines all separate tokens.
TEST(KeyScript, DelaysBelongToTheKeyAfterThem) {
  const std::vector<ScriptedKey> keys = ParseKeyScript("  Down\n+250 Enter\t'x' +0 Esc  ");
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_FALSE(keys[0].delay_ms);
  EXPECT_EQ(keys[1].delay_ms, 250u);
  EXPECT_FALSE(keys[2].delay_ms);
  EXPECT_EQ(keys[3].delay_ms, 0u);
  EXPECT_TRUE(ParseKeyScript("").empty());
  EXPECT_TRUE(ParseKeyScript(" \n ").empty());
}

TEST(KeyScript, ErrorsNameTheTokenAndItsPosition) {
  struct Case {
    const char* script;
    const char* token;
    const char* position;
  };
  // Positions count characters from 1, so Foo after "Enter " is at 7. A delay must be followed
  // directly by a key: in "+5 +6 Esc" the first delay is blamed, and a delay that ends the script
  // is an error too. +99999999999 is beyond the 4294967295 that later tests use as the longest
  // delay.
  const std::vector<Case> cases{
      {"Enter Foo", "Foo", "position 7"},
      {"'ab'", "'ab'", "position 1"},
      {"Up ''", "''", "position 4"},
      {"+x Enter", "+x", "position 1"},
      {"+12a Enter", "+12a", "position 1"},
      {"Enter +5", "+5", "position 7"},
      {"+5 +6 Esc", "+5", "position 1"},
      {"F11", "F11", "position 1"},
      {"+99999999999 Esc", "+99999999999", "position 1"},
  };
  for (const Case& c : cases) {
    try {
      ParseKeyScript(c.script);
      ADD_FAILURE() << c.script << " was accepted";
    } catch (const KeyScriptError& error) {
      EXPECT_EQ(error.token(), c.token) << c.script;
      const std::string message = error.what();
      EXPECT_NE(message.find(std::string("\"") + c.token + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.position), std::string::npos) << message;
    }
  }
}

// A NUL in the token would cut the message short where it is printed, an ESC
// would be acted on by the terminal: controls are shown as code points, bytes
// that are no UTF-8 in hex.
TEST(KeyScript, ErrorsShowControlsAndStrayBytesOfTheTokenEscaped) {
  try {
    // The length must be given because the literal holds a NUL that would otherwise end it: 4
    // bytes of "Esc ", 4 of the token and 4 of " Esc" make 12. The error's token() keeps the raw
    // bytes; only the message escapes them.
    ParseKeyScript(std::string_view("Esc \0\x1Bh\xFF Esc", 12));
    ADD_FAILURE() << "accepted";
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(error.token(), std::string_view("\0\x1Bh\xFF", 4));
    const std::string message = error.what();
    EXPECT_NE(message.find("\"U+0000U+001Bh\\xFF\" at position 5 of the key script"),
              std::string::npos)
        << message;
  }
}

// Empties the keyboard buffer, so each check sees just the keys typed since the one before, and
// the buffer has room again. Strokes without a character show as '#'.
std::string Typed(machine::Keyboard& keyboard) {
  std::string typed;
  while (std::optional<machine::KeyStroke> key = keyboard.pop()) {
    typed += key->character != 0 ? static_cast<char>(key->character) : '#';
  }
  return typed;
}

// A script read from a file can hold a token of any length; the message
// shows enough of it to find it.
TEST(KeyScript, ErrorsQuoteTheFirst40CharactersOfALongToken) {
  // The 40 characters quoted are "Enter" and 35 of the x's; the dots stand for the remaining
  // 99,965.
  const std::string token = "Enter" + std::string(100'000, 'x');
  try {
    ParseKeyScript("Esc " + token);
    ADD_FAILURE() << "accepted";
  } catch (const KeyScriptError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message,
              "unknown key \"" + token.substr(0, 40) + "...\" at position 5 of the key script");
  }
}

TEST(ScriptedKeys, UntimedKeysWaitForTheProgramToWait) {
  ScriptedKeys keys(ParseKeyScript("'a' 'b'"));
  machine::Keyboard keyboard;
  // Ten seconds pass without a key, since time alone never releases an untimed one. Each
  // wait_for_key then types exactly one and returns the time it was given, whichever kind of wait
  // it is.
  keys.type_due_keys(10'000 * kMillisecond, keyboard);
  EXPECT_EQ(Typed(keyboard), "");
  EXPECT_EQ(keys.wait_for_key(5, keyboard, machine::KeyWait::kTest), 5);
  EXPECT_EQ(Typed(keyboard), "a");
  EXPECT_EQ(keys.wait_for_key(9, keyboard, machine::KeyWait::kBlocking), 9);
  EXPECT_EQ(Typed(keyboard), "b");
  EXPECT_TRUE(keys.used_up());
  // Once the script is used up, either kind of wait ends the run by throwing, so a program cannot
  // wait for a key that will not come.
  EXPECT_THROW(keys.wait_for_key(10, keyboard, machine::KeyWait::kTest), machine::RunStopped);
  EXPECT_THROW(keys.wait_for_key(10, keyboard, machine::KeyWait::kBlocking), machine::RunStopped);
}

TEST(ScriptedKeys, TimedKeysCountFromTheKeyBefore) {
  ScriptedKeys keys(ParseKeyScript("+100 'a' +50 'b' 'c' +10 'd'"));
  machine::Keyboard keyboard;
  keys.type_due_keys(99 * kMillisecond, keyboard);
  EXPECT_EQ(Typed(keyboard), "");
  keys.type_due_keys(100 * kMillisecond, keyboard);
  EXPECT_EQ(Typed(keyboard), "a");
  keys.type_due_keys(149 * kMillisecond, keyboard);
  EXPECT_EQ(Typed(keyboard), "");
  // Late by a frame or more, 'b' still counts as typed at 150 ms; 'c' is
  // untimed and waits.
  keys.type_due_keys(400 * kMillisecond, keyboard);
  EXPECT_EQ(Typed(keyboard), "b");
  // An untimed key counts from the moment it was really typed: 'c' goes in at 500 ms, so 'd' with
  // +10 is due at 510 ms, not at 160.
  keys.wait_for_key(500 * kMillisecond, keyboard, machine::KeyWait::kTest);
  EXPECT_EQ(Typed(keyboard), "c");
  keys.type_due_keys(509 * kMillisecond, keyboard);
  EXPECT_EQ(Typed(keyboard), "");
  keys.type_due_keys(510 * kMillisecond, keyboard);
  EXPECT_EQ(Typed(keyboard), "d");
}

TEST(ScriptedKeys, ABlockingWaitResumesWhenTheTimedKeyIsDue) {
  ScriptedKeys keys(ParseKeyScript("+300 Esc"));
  machine::Keyboard keyboard;
  // A test returns at once with the time unchanged when the next key is not yet due. A blocking
  // wait instead returns the due time, 300 ms, but leaves the buffer empty: the caller has to call
  // type_due_keys with that time to get the key.
  EXPECT_EQ(keys.wait_for_key(0, keyboard, machine::KeyWait::kTest), 0);
  EXPECT_EQ(Typed(keyboard), "");
  EXPECT_EQ(keys.wait_for_key(20 * kMillisecond, keyboard, machine::KeyWait::kBlocking),
            300 * kMillisecond);
  EXPECT_EQ(Typed(keyboard), "");
  keys.type_due_keys(300 * kMillisecond, keyboard);
  EXPECT_EQ(Typed(keyboard), "\x1B");
}

// 2,148 of the longest delays add up to more nanoseconds than machine time
// holds: the keys from there on come at the end of time, not before the start.
TEST(ScriptedKeys, DelaysBeyondTheEndOfMachineTimeNeverComeDue) {
  // One below the largest value, where keys whose sum overflows are held, so those are still not
  // due. 2147 delays make about 9.2213e18 ns, under the limit of about 9.2234e18; 2148 make about
  // 9.2256e18.
  constexpr machine::MachineTime kLastMoment = std::numeric_limits<machine::MachineTime>::max() - 1;
  for (const auto& [delays, all_typed] : {std::pair{2147, true}, std::pair{2148, false}}) {
    SCOPED_TRACE(std::to_string(delays) + " delays of +4294967295");
    std::string script;
    for (int key = 0; key < delays; ++key)
      script += " +4294967295 'b'";
    ScriptedKeys keys(ParseKeyScript(script));
    machine::Keyboard keyboard;
    // As the program reads them, a buffer at a time.
    for (bool typing = true; typing;) {
      keys.type_due_keys(kLastMoment, keyboard);
      // Stops at the first round that types nothing, which means that the script is used up or its
      // next key is not due.
      typing = !Typed(keyboard).empty();
    }
    EXPECT_EQ(keys.used_up(), all_typed);
  }
}

// At the end of machine time the 16 keys left are all due at once: the
// buffer takes 15, and the last waits for room instead of being lost.
TEST(ScriptedKeys, KeysDueWhileTheBufferIsFullWaitForRoom) {
  std::string script;
  // 2147 keys fall due at times of their own, which leaves 16 for the last moment, one more than
  // the buffer holds.
  for (int key = 0; key < 2163; ++key)
    script += " +4294967295 'b'";
  ScriptedKeys keys(ParseKeyScript(script));
  machine::Keyboard keyboard;
  machine::MachineTime now = 0;
  std::size_t typed = 0;
  // used_up is tested before each wait because waiting on a finished script throws. The wait moves
  // the time to the next due key, type_due_keys puts in what fits, and Typed makes room for the
  // next round. The total shows that no key was dropped or typed twice.
  while (!keys.used_up()) {
    now = keys.wait_for_key(now, keyboard, machine::KeyWait::kBlocking);
    keys.type_due_keys(now, keyboard);
    EXPECT_LE(keyboard.size(), machine::Keyboard::kCapacity);
    typed += Typed(keyboard).size();
  }
  EXPECT_EQ(typed, 2163u);
}

TEST(ScriptedKeys, CtrlBreakCallsTheBreakHook) {
  ScriptedKeys keys(ParseKeyScript("Ctrl-Break"));
  machine::Keyboard keyboard;
  int calls = 0;
  // The hook must be in place before the wait, which is what types the Ctrl-Break. Besides calling
  // the hook, it leaves one stroke with no character in the buffer, seen below as '#'.
  keyboard.set_break_hook([&calls] { ++calls; });
  keys.wait_for_key(0, keyboard, machine::KeyWait::kBlocking);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Typed(keyboard), "#");
}

}  // namespace
}  // namespace vel3::frontends
