#include "frontends/headless/key_script.h"

#include <array>
#include <charconv>
#include <utility>

namespace vel3::frontends {
namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t scan_code;
  std::uint8_t character;
};

// The keys that have a name, with the scan codes and character codes the
// keyboard BIOS gives them.
constexpr std::array<NamedKey, 24> kNamedKeys{{
    {"Enter", 0x1C, 0x0D}, {"Esc", 0x01, 0x1B},       {"Up", 0x48, 0x00},
    {"Down", 0x50, 0x00},  {"Left", 0x4B, 0x00},      {"Right", 0x4D, 0x00},
    {"PgUp", 0x49, 0x00},  {"PgDn", 0x51, 0x00},      {"Home", 0x47, 0x00},
    {"End", 0x4F, 0x00},   {"F1", 0x3B, 0x00},        {"F2", 0x3C, 0x00},
    {"F3", 0x3D, 0x00},    {"F4", 0x3E, 0x00},        {"F5", 0x3F, 0x00},
    {"F6", 0x40, 0x00},    {"F7", 0x41, 0x00},        {"F8", 0x42, 0x00},
    {"F9", 0x43, 0x00},    {"F10", 0x44, 0x00},       {"Space", 0x39, 0x20},
    {"Tab", 0x0F, 0x09},   {"Backspace", 0x0E, 0x08}, {"Ctrl-Break", 0x00, 0x00},
}};
constexpr std::string_view kCtrlBreakName = "Ctrl-Break";

// The scan code of the key that types each printable character on a US
// keyboard, shifted or not, from 20h (blank) to 7Eh (tilde).
constexpr std::array<std::uint8_t, 0x7F - 0x20> kScanCodeOfCharacter{
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) {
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
    tokens.push_back(Token{script.substr(start, i - start), start + 1});
  }
  return tokens;
}

[[noreturn]] void Fail(const Token& token, std::string_view problem) {
  throw KeyScriptError(std::string(problem) + " \"" + std::string(token.text) + "\" at position " +
                           std::to_string(token.position) + " of the key script",
                       std::string(token.text));
}

ScriptedKey Stroke(std::uint8_t scan_code, std::uint8_t character) {
  ScriptedKey key;
  key.stroke = machine::KeyStroke{scan_code, character};
  return key;
}

ScriptedKey CtrlBreak() {
  ScriptedKey key;
  key.kind = ScriptedKey::Kind::kCtrlBreak;
  return key;
}

std::optional<ScriptedKey> KeyOfToken(std::string_view text) {
  if (text.size() == 3 && text.front() == '\'' && text.back() == '\'') {
    const auto character = static_cast<unsigned char>(text[1]);
    if (character < 0x21 || character > 0x7E)
      return std::nullopt;
    return Stroke(kScanCodeOfCharacter[character - 0x20], character);
  }
  for (const NamedKey& key : kNamedKeys) {
    if (!SameNameIgnoringCase(text, key.name))
      continue;
    if (key.name == kCtrlBreakName)
      return CtrlBreak();
    return Stroke(key.scan_code, key.character);
  }
  return std::nullopt;
}

}  // namespace

std::vector<ScriptedKey> ParseKeyScript(std::string_view script) {
  std::vector<ScriptedKey> keys;
  std::optional<std::uint32_t> pending_delay_ms;
  std::optional<Token> delay_token;
  for (const Token& token : SplitTokens(script)) {
    if (token.text.front() == '+') {
      if (pending_delay_ms)
        Fail(*delay_token, "a delay must be followed by a key, not by another delay");
      std::uint32_t delay_ms = 0;
      const char* first = token.text.data() + 1;
      const char* last = token.text.data() + token.text.size();
      const auto [end, error] = std::from_chars(first, last, delay_ms);
      if (first == last || error != std::errc{} || end != last)
        Fail(token, "bad delay");
      pending_delay_ms = delay_ms;
      delay_token = token;
      continue;
    }
    std::optional<ScriptedKey> key = KeyOfToken(token.text);
    if (!key)
      Fail(token, "unknown key");
    key->delay_ms = std::exchange(pending_delay_ms, std::nullopt);
    keys.push_back(*key);
  }
  if (pending_delay_ms)
    Fail(*delay_token, "no key follows the delay");
  return keys;
}

}  // namespace vel3::frontends
