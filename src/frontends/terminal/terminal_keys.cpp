/*
 * Decodes terminal input one byte at a time into PC keystrokes, with sequence_ as the state: empty
 * for plain text, one byte for a lone ESC, two or more once '[' or 'O' has followed it. Plain
 * bytes go through the UTF-8 decoder and then to ASCII or CP437 keys; a final byte sends the held
 * sequence to the key tables. The state outlives each call, so a sequence may be split between
 * reads. Bytes alone cannot settle a lone ESC, so the caller must call expire() when input pauses.
 */
#include "frontends/terminal/terminal_keys.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "frontends/keys/pc_keys.h"
#include "machine/cp437.h"

namespace vel3::frontends {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kCtrlC = 0x03;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
// Longer sequences are no keys; they are dropped rather than held forever.
constexpr std::size_t kLongestSequence = 16;

TerminalKey Stroke(machine::KeyStroke stroke) {
  return {TerminalKey::Kind::kKeyStroke, stroke};
}

TerminalKey Key(PcKey key) {
  return Stroke(StrokeOf(key));
}

// A byte below 80h, as the keys of a terminal send it.
std::optional<TerminalKey> KeyOfAscii(std::uint8_t byte) {
  switch (byte) {
    case kCtrlC:
      return TerminalKey{TerminalKey::Kind::kCtrlBreak, {}};
    case kCarriageReturn:
      return Key(PcKey::kEnter);
    // Terminals differ in which of the two Backspace sends, so Ctrl+H, also 08h, is Backspace too.
    case 0x08:
    case 0x7F:
      return Key(PcKey::kBackspace);
    case 0x09:
      return Key(PcKey::kTab);
    // The NUL of a CR NUL pair ends here, so Enter counts once.
    case 0x00:
      return std::nullopt;
    default:
      break;
  }
  // 01h + 40h is 'A' and 1Ah + 40h is 'Z'. NUL is handled above, so the dereferenced lookup is
  // given letters only.
  if (byte < 0x1B)
    return Stroke(*StrokeOfControlLetter(static_cast<char>(byte + 0x40)));
  if (byte < 0x20) {
    // Ctrl with \ ] ^ _ : the key of that character, with the control code.
    return Stroke({StrokeOfCharacter(static_cast<std::uint8_t>(byte + 0x40)).scan_code, byte});
  }
  return Stroke(StrokeOfCharacter(byte));
}

// The keys of ESC [ <number> ~.
std::optional<PcKey> KeyOfTildeSequence(int number) {
  switch (number) {
    case 1:
    case 7:
      return PcKey::kHome;
    case 2:
      return PcKey::kInsert;
    case 3:
      return PcKey::kDelete;
    case 4:
    case 8:
      return PcKey::kEnd;
    case 5:
      return PcKey::kPageUp;
    case 6:
      return PcKey::kPageDown;
    case 11:
      return PcKey::kF1;
    case 12:
      return PcKey::kF2;
    case 13:
      return PcKey::kF3;
    case 14:
      return PcKey::kF4;
    case 15:
      return PcKey::kF5;
    // The numbering skips 16, so F6 does not follow F5 directly.
    case 17:
      return PcKey::kF6;
    case 18:
      return PcKey::kF7;
    case 19:
      return PcKey::kF8;
    case 20:
      return PcKey::kF9;
    case 21:
      return PcKey::kF10;
    default:
      return std::nullopt;
  }
}

// The keys of CSI and SS3 sequences that end in a letter.
std::optional<PcKey> KeyOfLetterSequence(char final_byte) {
  switch (final_byte) {
    case 'A':
      return PcKey::kUp;
    case 'B':
      return PcKey::kDown;
    case 'C':
      return PcKey::kRight;
    case 'D':
      return PcKey::kLeft;
    case 'H':
      return PcKey::kHome;
    case 'F':
      return PcKey::kEnd;
    case 'P':
      return PcKey::kF1;
    case 'Q':
      return PcKey::kF2;
    case 'R':
      return PcKey::kF3;
    case 'S':
      return PcKey::kF4;
    default:
      return std::nullopt;
  }
}

// The Linux console's F1-F5: ESC [ [ A..E.
std::optional<PcKey> KeyOfConsoleFunctionKey(char final_byte) {
  if (final_byte < 'A' || final_byte > 'E')
    return std::nullopt;
  // Needs kF1 to kF5 to be consecutive in PcKey: 'C' is 2 past 'A', which gives kF3.
  return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + (final_byte - 'A'));
}

// The first number of a sequence's parameters; 0 when there is none.
int FirstParameter(std::string_view parameters) {
  int number = 0;
  // Parsing stops at the first non-digit, so "1;5" gives 1 and the modifier is lost. Without
  // digits, number keeps its 0, which matches no key.
  std::from_chars(parameters.data(), parameters.data() + parameters.size(), number);
  return number;
}

}  // namespace

std::chrono::milliseconds EscapeWaitOf(const char* escdelay) {
  constexpr std::chrono::milliseconds kDefault{50};
  constexpr int kLongest = 60000;
  if (escdelay == nullptr)
    return kDefault;
  const std::string_view text(escdelay);
  int milliseconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
  // The end check refuses trailing text: "25x" parses as 25 but stops short, so the default
  // applies.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      milliseconds < 0 || milliseconds > kLongest)
    return kDefault;
  return std::chrono::milliseconds(milliseconds);
}

void TerminalKeyDecoder::feed(std::uint8_t byte, std::vector<TerminalKey>& keys) {
  if (sequence_.empty()) {
    feed_plain(byte, keys);
    return;
  }
  if (sequence_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      sequence_ += static_cast<char>(byte);
      return;
    }
    // ESC and then something that starts no sequence: the Esc key, and the
    // byte read as it stands.
    sequence_.clear();
    keys.push_back(Key(PcKey::kEsc));
    // sequence_ is empty now, so this goes no deeper than feed_plain. ESC ESC gives one Esc key
    // and holds the second ESC.
    feed(byte, keys);
    return;
  }
  // Must come before the final-byte test: '[' is 5Bh and would end the sequence there.
  if (sequence_ == "\x1b[" && byte == '[') {
    sequence_ += '[';
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    finish_sequence(byte, keys);
    return;
  }
  // The limit counts ESC and the introducer too, leaving room for 14 parameter bytes.
  if (byte >= 0x20 && byte <= 0x3F && sequence_.size() < kLongestSequence) {
    sequence_ += static_cast<char>(byte);
    return;
  }
  // No sequence goes on like this: what was held is dropped, and the byte
  // read as it stands.
  sequence_.clear();
  feed(byte, keys);
}

void TerminalKeyDecoder::feed_plain(std::uint8_t byte, std::vector<TerminalKey>& keys) {
  // The exchange runs for every plain byte, so only an LF directly after a CR is dropped; a lone
  // LF goes on as Ctrl+J.
  if (std::exchange(after_carriage_return_, byte == kCarriageReturn) && byte == kLineFeed)
    return;
  const std::optional<char32_t> character = utf8_.feed(byte);
  if (!character)
    return;
  if (*character == kEscape) {
    sequence_.assign(1, static_cast<char>(kEscape));
    return;
  }
  if (*character < 0x80) {
    if (const std::optional<TerminalKey> key = KeyOfAscii(static_cast<std::uint8_t>(*character))) {
      keys.push_back(*key);
    }
    return;
  }
  // A character without a CP437 code gives no key.
  if (const std::optional<std::uint8_t> code = machine::UnicodeToCp437(*character)) {
    keys.push_back(Stroke(StrokeOfCharacter(*code)));
  }
}

void TerminalKeyDecoder::finish_sequence(std::uint8_t final_byte, std::vector<TerminalKey>& keys) {
  // feed() calls this with at least two bytes held, so skipping the introducer is valid; ESC [ 1 ;
  // 5 leaves "1;5".
  const std::string parameters = sequence_.substr(2);
  const bool control_sequence = sequence_[1] == '[';
  sequence_.clear();
  const char final_char = static_cast<char>(final_byte);
  // 'R' also ends F3: ESC O R is the key, while ESC [ 24 ; 80 R is a report.
  if (control_sequence && final_char == 'R' && parameters.find(';') != std::string::npos) {
    ++cursor_reports_;
    return;
  }
  std::optional<PcKey> key;
  if (parameters == "[") {
    key = KeyOfConsoleFunctionKey(final_char);
  } else if (final_char == '~') {
    key = KeyOfTildeSequence(FirstParameter(parameters));
  } else {
    key = KeyOfLetterSequence(final_char);
  }
  // An unknown sequence is swallowed whole, so its bytes never appear as typed text.
  if (key)
    keys.push_back(Key(*key));
}

void TerminalKeyDecoder::expire(std::vector<TerminalKey>& keys) {
  if (sequence_.size() == 1 || sequence_.size() == 2)
    keys.push_back(Key(PcKey::kEsc));
  if (sequence_.size() == 2) {
    // The second byte can only be '[' or 'O', as feed() holds no other after ESC.
    keys.push_back(Stroke(StrokeOfCharacter(static_cast<std::uint8_t>(sequence_[1]))));
  }
  sequence_.clear();
  // Drops a half-received character, so that the next byte starts afresh.
  utf8_.reset();
}

}  // namespace vel3::frontends
