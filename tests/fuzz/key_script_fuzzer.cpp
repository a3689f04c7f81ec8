// The key-script parser, and the typing of a parsed script on the clock.
//
// What must hold: a script either parses, or fails with an error whose
// message, read as a C string, names one of its tokens and its position; a parsed script has one
// key for every token that is not a delay, and written out again it parses to the same keys; typed
// as a headless run types it, every key arrives once, in order, at or after the moment it is due,
// and machine time never goes back.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/headless/key_script.h"
#include "frontends/headless/scripted_keys.h"
#include "fuzz_machine.h"
#include "machine/keyboard.h"
#include "machine/run_stopped.h"

namespace {

using vel3::frontends::ScriptedKey;
using vel3::fuzz::Require;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<std::string_view> Tokens(std::string_view script) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < script.size()) {
    if (IsBlank(script[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < script.size() && !IsBlank(script[i]))
      ++i;
    tokens.push_back(script.substr(start, i - start));
  }
  return tokens;
}

// A token for every key a script can give, found by parsing the names.
const std::map<std::pair<int, int>, std::string>& TokenOfStroke() {
  static const std::map<std::pair<int, int>, std::string> tokens = [] {
    std::map<std::pair<int, int>, std::string> map;
    std::vector<std::string> names = {"Enter", "Esc",  "Up",  "Down",  "Left", "Right",    "PgUp",
                                      "PgDn",  "Home", "End", "Space", "Tab",  "Backspace"};
    for (int f = 1; f <= 10; ++f)
      names.push_back("F" + std::to_string(f));
    for (char c = 0x21; c <= 0x7E; ++c)
      names.push_back(std::string("'") + c + "'");
    for (const std::string& name : names) {
      const ScriptedKey key = vel3::frontends::ParseKeyScript(name).at(0);
      map.emplace(std::pair(key.stroke.scan_code, key.stroke.character), name);
    }
    return map;
  }();
  return tokens;
}

std::string Written(const std::vector<ScriptedKey>& keys) {
  std::string script;
  for (const ScriptedKey& key : keys) {
    if (key.delay_ms)
      script += "+" + std::to_string(*key.delay_ms) + " ";
    if (key.kind == ScriptedKey::Kind::kCtrlBreak) {
      script += "Ctrl-Break ";
      continue;
    }
    const auto token = TokenOfStroke().find({key.stroke.scan_code, key.stroke.character});
    Require(token != TokenOfStroke().end(), "a parsed key that no token gives");
    script += token->second + " ";
  }
  return script;
}

bool SameKeys(const std::vector<ScriptedKey>& a, const std::vector<ScriptedKey>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].delay_ms != b[i].delay_ms ||
        a[i].stroke.scan_code != b[i].stroke.scan_code ||
        a[i].stroke.character != b[i].stroke.character) {
      return false;
    }
  }
  return true;
}

// Types the keys as the headless front end does, with the program reading
// every key at once and then waiting again.
void CheckTyping(const std::vector<ScriptedKey>& keys) {
  vel3::frontends::ScriptedKeys typist(keys);
  vel3::machine::Keyboard keyboard;
  int breaks = 0;
  keyboard.set_break_hook([&] { ++breaks; });
  vel3::machine::MachineTime now = 0;
  std::size_t typed = 0;
  try {
    for (;;) {
      const vel3::machine::MachineTime resume =
          typist.wait_for_key(now, keyboard, vel3::machine::KeyWait::kBlocking);
      Require(resume >= now, "machine time went back");
      now = resume;
      typist.type_due_keys(now, keyboard);
      Require(keyboard.size() <= vel3::machine::Keyboard::kCapacity, "the buffer overflowed");
      while (const std::optional<vel3::machine::KeyStroke> stroke = keyboard.pop()) {
        Require(typed < keys.size(), "more keys arrived than the script holds");
        const ScriptedKey& key = keys[typed++];
        const bool is_break = key.kind == ScriptedKey::Kind::kCtrlBreak;
        Require(is_break ? (stroke->scan_code == 0 && stroke->character == 0)
                         : (stroke->scan_code == key.stroke.scan_code &&
                            stroke->character == key.stroke.character),
                "a key arrived out of order");
      }
    }
  } catch (const vel3::machine::RunStopped&) {
  }
  Require(typed == keys.size(), "a key of the script was never typed");
}

}  // namespace

// A key script as vel3 reads it from a file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  vel3::fuzz::FuzzInputsUpTo(vel3::frontends::kMostKeyScriptBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> tokens = Tokens(script);
  std::vector<ScriptedKey> keys;
  try {
    keys = vel3::frontends::ParseKeyScript(script);
  } catch (const vel3::frontends::KeyScriptError& error) {
    // The message is read as a C string where it is printed: it must hold
    // the place of the token in full.
    const std::string_view message(error.what());
    bool placed = false;
    for (std::string_view token : tokens) {
      const std::size_t position = static_cast<std::size_t>(token.data() - script.data()) + 1;
      placed =
          placed ||
          (token == error.token() &&
           message.ends_with("\" at position " + std::to_string(position) + " of the key script"));
    }
    Require(placed,
            [&] { return "the error does not place one of its tokens: " + std::string(message); });
    return 0;
  }
  std::size_t delays = 0;
  for (std::string_view token : tokens)
    delays += token.front() == '+';
  Require(keys.size() == tokens.size() - delays, "not one key for every key token");
  Require(SameKeys(vel3::frontends::ParseKeyScript(Written(keys)), keys),
          "written out, the keys differ");
  CheckTyping(keys);
  return 0;
}
