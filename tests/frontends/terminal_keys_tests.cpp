// The decoding of terminal input where it is subtle: sequences cut between
// reads, the lone Esc, sequences that are no keys, and UTF-8. The keys of
// every common terminal are tested through a pseudo-terminal
// (terminal_pty_tests.cpp).

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_keys.h"

namespace vel3::frontends {
namespace {

TerminalKey Stroke(std::uint8_t scan_code, std::uint8_t character) {
  return {TerminalKey::Kind::kKeyStroke, {scan_code, character}};
}

const TerminalKey kEsc = Stroke(0x01, 0x1B);
const TerminalKey kUp = Stroke(0x48, 0x00);

std::vector<TerminalKey> Feed(TerminalKeyDecoder& decoder, std::string_view bytes) {
  std::vector<TerminalKey> keys;
  for (const char byte : bytes)
    decoder.feed(static_cast<std::uint8_t>(byte), keys);
  return keys;
}

TEST(TerminalKeyDecoder, ASequenceCutBetweenReadsIsOneKey) {
  TerminalKeyDecoder decoder;
  EXPECT_TRUE(Feed(decoder, "\x1b").empty());
  EXPECT_TRUE(Feed(decoder, "[").empty());
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(Feed(decoder, "A"), std::vector{kUp});
  EXPECT_FALSE(decoder.pending());
}

TEST(TerminalKeyDecoder, ALoneEscIsTheEscKeyWhenNothingFollows) {
  TerminalKeyDecoder decoder;
  EXPECT_TRUE(Feed(decoder, "\x1b").empty());
  std::vector<TerminalKey> keys;
  decoder.expire(keys);
  EXPECT_EQ(keys, std::vector{kEsc});
  EXPECT_FALSE(decoder.pending());
}

// ESCDELAY, in milliseconds as curses reads it; anything else is the 50 ms
// a terminal on the same machine needs.
TEST(EscapeWait, IsEscdelaysMillisecondsOrFiftyWhenItSaysNone) {
  const std::pair<const char*, int> cases[] = {
      {nullptr, 50},    {"", 50},      {"200", 200}, {"0", 0},
      {"60000", 60000}, {"60001", 50}, {"-5", 50},   {"25ms", 50},
      {" 25", 50},      {"1e3", 50},   {"abc", 50},  {"99999999999999999999", 50},
  };
  for (const auto& [escdelay, milliseconds] : cases) {
    EXPECT_EQ(EscapeWaitOf(escdelay), std::chrono::milliseconds(milliseconds))
        << (escdelay != nullptr ? escdelay : "(unset)");
  }
}

// A board or a telnet client sends CR LF or CR NUL for the Enter key.
TEST(TerminalKeyDecoder, EnterIsOneKeyAsCrAsCrLfAndAsCrNul) {
  const TerminalKey enter = Stroke(0x1C, 0x0D);
  const TerminalKey ctrl_j = Stroke(0x24, 0x0A);
  struct Case {
    const char* name;
    std::string_view bytes;
    std::vector<TerminalKey> keys;
  };
  const Case cases[] = {
      {"CR", "\r", {enter}},
      {"CR LF", "\r\n", {enter}},
      {"CR NUL", std::string_view("\r\0", 2), {enter}},
      {"CR LF twice", "\r\n\r\n", {enter, enter}},
      {"LF alone is Ctrl+J", "\n", {ctrl_j}},
      {"LF after a key", "x\n", {Stroke(0x2D, 'x'), ctrl_j}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalKeyDecoder decoder;
    EXPECT_EQ(Feed(decoder, c.bytes), c.keys);
  }
}

TEST(TerminalKeyDecoder, EscFollowedByWhatStartsNoSequence) {
  struct Case {
    std::string_view bytes;
    std::vector<TerminalKey> keys;
    std::vector<TerminalKey> after_expiry;
  };
  const Case cases[] = {
      {"\x1b\x1b", {kEsc}, {kEsc}},
      {"\x1bx", {kEsc, Stroke(0x2D, 'x')}, {}},
      {"\x1b\r", {kEsc, Stroke(0x1C, 0x0D)}, {}},
      // Esc and then [ or O typed: held as the start of a sequence until it expires.
      {"\x1b[", {}, {kEsc, Stroke(0x1A, '[')}},
      {"\x1bO", {}, {kEsc, Stroke(0x18, 'O')}},
  };
  for (const Case& c : cases) {
    TerminalKeyDecoder decoder;
    EXPECT_EQ(Feed(decoder, c.bytes), c.keys) << c.bytes.substr(1);
    std::vector<TerminalKey> expired;
    decoder.expire(expired);
    EXPECT_EQ(expired, c.after_expiry) << c.bytes.substr(1);
  }
}

TEST(TerminalKeyDecoder, SequencesThatAreNoKeysAreDropped) {
  TerminalKeyDecoder decoder;
  // Bracketed paste marks, a focus report, an unknown function key, and a
  // sequence cut off by a control byte.
  EXPECT_EQ(Feed(decoder, "\x1b[200~a\x1b[201~"), std::vector{Stroke(0x1E, 'a')});
  EXPECT_EQ(Feed(decoder, "\x1b[I\x1b[99~"), std::vector<TerminalKey>{});
  EXPECT_EQ(Feed(decoder, "\x1b[12\r"), std::vector{Stroke(0x1C, 0x0D)});
  EXPECT_EQ(Feed(decoder, "\x1b[1;5A"), std::vector{kUp});
  std::vector<TerminalKey> expired;
  decoder.expire(expired);
  EXPECT_TRUE(expired.empty());
}

TEST(TerminalKeyDecoder, TextArrivesAsItsCp437Codes) {
  TerminalKeyDecoder decoder;
  // é is 82h; the euro sign has no CP437 code; ░ is B0h.
  EXPECT_TRUE(Feed(decoder, "\xC3").empty());
  EXPECT_EQ(Feed(decoder, "\xA9"), std::vector{Stroke(0x00, 0x82)});
  EXPECT_EQ(Feed(decoder, "\xE2\x82\xAC\xE2\x96\x91"), std::vector{Stroke(0x00, 0xB0)});
  // A character cut short by a plain byte: the byte counts, the rest is dropped.
  EXPECT_EQ(Feed(decoder,
                 "\xE2\x96"
                 "H"),
            std::vector{Stroke(0x23, 'H')});
}

}  // namespace
}  // namespace vel3::frontends
