#pragma once

// The key script of a headless run: the keys a test or a user types, written
// as whitespace-separated tokens.
//
//   Enter Esc Up Down Left Right PgUp PgDn Home End F1 ... F10
//   Space Tab Backspace Ctrl-Break       named keys (any letter case)
//   'x'                                  the plain character x
//   +N                                   before a key: N ms after the one before
//
// A key without +N is typed the next time the program waits for a key and
// finds none; a key with +N is typed N milliseconds of machine time after the
// key before it (after the start for the first), whatever the program is doing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace vel3::frontends {

struct ScriptedKey {
  enum class Kind { kKeyStroke, kCtrlBreak };
  Kind kind = Kind::kKeyStroke;
  machine::KeyStroke stroke;
  // Set for a timed key: milliseconds after the key before it.
  std::optional<std::uint32_t> delay_ms;

  bool operator==(const ScriptedKey&) const = default;
};

class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(const std::string& message, std::string token)
      : std::runtime_error(message), token_(std::move(token)) {}
  // The token that is wrong, as written.
  const std::string& token() const { return token_; }

 private:
  std::string token_;
};

// A key script longer than this is no script a person wrote; a file that
// holds more is refused.
inline constexpr std::size_t kMostKeyScriptBytes = 1024 * 1024;

// Reads a key script; a token that names no key throws KeyScriptError with a
// message that quotes the token and gives its position (1-based, in
// characters from the start of the script).
std::vector<ScriptedKey> ParseKeyScript(std::string_view script);

}  // namespace vel3::frontends
