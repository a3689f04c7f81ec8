/*
 * Turns the text of a key script into the list of keys to type. ParseKeyScript() cuts the text at
 * whitespace, holds a +N delay until the next key takes it, and looks up every other token as a
 * quoted character or a name. The first token that does not fit throws, so a caller gets the whole
 * list or nothing. Tokens are views into the script, whose text must stay alive while it is
 * parsed; the exception carries its own copy.
 */
#include "frontends/headless/key_script.h"

#include <array>
#include <charconv>
#include <utility>

#include "frontends/keys/pc_keys.h"
#include "output/shown_text.h"

namespace vel3::frontends {
namespace {

// The keys that have a name in a script.
struct NamedKey {
  std::string_view name;
  PcKey key;
};

// The count is part of the type: a new name needs it raised, and a count too high would leave
// entries with empty names.
constexpr std::array<NamedKey, 22> kNamedKeys{{
    {"Enter", PcKey::kEnter}, {"Esc", PcKey::kEsc},
    {"Up", PcKey::kUp},       {"Down", PcKey::kDown},
    {"Left", PcKey::kLeft},   {"Right", PcKey::kRight},
    {"PgUp", PcKey::kPageUp}, {"PgDn", PcKey::kPageDown},
    {"Home", PcKey::kHome},   {"End", PcKey::kEnd},
    {"F1", PcKey::kF1},       {"F2", PcKey::kF2},
    {"F3", PcKey::kF3},       {"F4", PcKey::kF4},
    {"F5", PcKey::kF5},       {"F6", PcKey::kF6},
    {"F7", PcKey::kF7},       {"F8", PcKey::kF8},
    {"F9", PcKey::kF9},       {"F10", PcKey::kF10},
    {"Tab", PcKey::kTab},     {"Backspace", PcKey::kBackspace},
}};
// These two stand apart from the table because Space is made from its character and Ctrl-Break is
// a kind of its own, without a keystroke.
constexpr std::string_view kSpaceName = "Space";
constexpr std::string_view kCtrlBreakName = "Ctrl-Break";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) {
      // Folds ASCII letters only; other bytes must match exactly.
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (fold(a[i]) != fold(b[i]))
      return false;
  }
  return true;
}

struct Token {
  std::string_view text;
  std::size_t position = 0;  // 1-based
};

std::vector<Token> SplitTokens(std::string_view script) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < script.size()) {
    if (IsBlank(script[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < script.size() && !IsBlank(script[i]))
      ++i;
    // A token holds at least one byte, which lets the parser call front() unchecked. In "Up  F1",
    // with two blanks, F1 starts at index 4 and gets position 5.
    tokens.push_back(Token{script.substr(start, i - start), start + 1});
  }
  return tokens;
}

// The most of a token a message shows: enough to find it in the script.
constexpr std::size_t kMostQuotedCharacters = 40;

// The token as a message shows it: as every message shows a file's text,
// and a long one cut after its first 40 bytes.
std::string Quoted(std::string_view text) {
  std::string quoted = output::ShownText(text.substr(0, kMostQuotedCharacters));
  if (text.size() > kMostQuotedCharacters)
    quoted += "...";
  return quoted;
}

[[noreturn]] void Fail(const Token& token, std::string_view problem) {
  // The message shows the shortened token, while the exception's token() keeps it whole.
  throw KeyScriptError(std::string(problem) + " \"" + Quoted(token.text) + "\" at position " +
                           std::to_string(token.position) + " of the key script",
                       std::string(token.text));
}

ScriptedKey Stroke(machine::KeyStroke stroke) {
  ScriptedKey key;
  key.stroke = stroke;
  return key;
}

ScriptedKey CtrlBreak() {
  ScriptedKey key;
  key.kind = ScriptedKey::Kind::kCtrlBreak;
  return key;
}

std::optional<ScriptedKey> KeyOfToken(std::string_view text) {
  // Exactly three bytes, so ''' names the apostrophe itself, and a character of several UTF-8
  // bytes does not match. A quoted blank never gets here in one piece, as the splitter cuts it in
  // two; hence the name Space.
  if (text.size() == 3 && text.front() == '\'' && text.back() == '\'') {
    const auto character = static_cast<unsigned char>(text[1]);
    if (character < 0x21 || character > 0x7E)
      return std::nullopt;
    return Stroke(StrokeOfCharacter(character));
  }
  if (SameNameIgnoringCase(text, kCtrlBreakName))
    return CtrlBreak();
  if (SameNameIgnoringCase(text, kSpaceName))
    return Stroke(StrokeOfCharacter(' '));
  for (const NamedKey& named : kNamedKeys) {
    if (SameNameIgnoringCase(text, named.name))
      return Stroke(StrokeOf(named.key));
  }
  return std::nullopt;
}

}  // namespace

std::vector<ScriptedKey> ParseKeyScript(std::string_view script) {
  std::vector<ScriptedKey> keys;
  std::optional<std::uint32_t> pending_delay_ms;
  // Kept so that an error about a delay without a key points at the delay, not at what came after
  // it.
  std::optional<Token> delay_token;
  for (const Token& token : SplitTokens(script)) {
    if (token.text.front() == '+') {
      if (pending_delay_ms)
        Fail(*delay_token, "a delay must be followed by a key, not by another delay");
      std::uint32_t delay_ms = 0;
      const char* first = token.text.data() + 1;
      const char* last = token.text.data() + token.text.size();
      const auto [end, error] = std::from_chars(first, last, delay_ms);
      // Refuses a lone "+", a number past 32 bits and trailing text as in "+5x". A second sign, as
      // in "+-5", fails too, since from_chars takes no sign for an unsigned value.
      if (first == last || error != std::errc{} || end != last)
        Fail(token, "bad delay");
      pending_delay_ms = delay_ms;
      delay_token = token;
      continue;
    }
    std::optional<ScriptedKey> key = KeyOfToken(token.text);
    if (!key)
      Fail(token, "unknown key");
    // Taking the delay also clears it, so it times one key: in "+50 Up Down", Up gets 50 and Down
    // stays untimed. "+0" still makes a timed key, unlike no delay at all.
    key->delay_ms = std::exchange(pending_delay_ms, std::nullopt);
    keys.push_back(*key);
  }
  if (pending_delay_ms)
    Fail(*delay_token, "no key follows the delay");
  return keys;
}

}  // namespace vel3::frontends
