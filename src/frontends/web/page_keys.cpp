#include "frontends/web/page_keys.h"

#include <array>
#include <utility>

#include "frontends/keys/pc_keys.h"
#include "machine/cp437.h"
#include "output/utf8_text.h"

namespace vel3::frontends {
namespace {

// The names the browser gives the keys that type no character.
constexpr std::array<std::pair<std::string_view, PcKey>, 24> kNamedKeys{{
    {"Enter", PcKey::kEnter},
    {"Escape", PcKey::kEsc},
    {"Backspace", PcKey::kBackspace},
    {"Tab", PcKey::kTab},
    {"ArrowUp", PcKey::kUp},
    {"ArrowDown", PcKey::kDown},
    {"ArrowLeft", PcKey::kLeft},
    {"ArrowRight", PcKey::kRight},
    {"PageUp", PcKey::kPageUp},
    {"PageDown", PcKey::kPageDown},
    {"Home", PcKey::kHome},
    {"End", PcKey::kEnd},
    {"Insert", PcKey::kInsert},
    {"Delete", PcKey::kDelete},
    {"F1", PcKey::kF1},
    {"F2", PcKey::kF2},
    {"F3", PcKey::kF3},
    {"F4", PcKey::kF4},
    {"F5", PcKey::kF5},
    {"F6", PcKey::kF6},
    {"F7", PcKey::kF7},
    {"F8", PcKey::kF8},
    {"F9", PcKey::kF9},
    {"F10", PcKey::kF10},
}};

PageInput Stroke(machine::KeyStroke stroke) {
  return {PageInput::Kind::kKeyStroke, stroke};
}

std::optional<PcKey> NamedKey(std::string_view key) {
  for (const auto& [name, pc_key] : kNamedKeys) {
    if (name == key)
      return pc_key;
  }
  return std::nullopt;
}

// The one character that `key` types, when it is a character and not a
// name (names are longer than one character, characters up to four bytes).
std::optional<char32_t> TypedCharacter(std::string_view key) {
  output::Utf8Decoder decoder;
  std::optional<char32_t> character;
  for (std::size_t i = 0; i < key.size(); ++i) {
    character = decoder.feed(static_cast<std::uint8_t>(key[i]));
    if (character)
      return i + 1 == key.size() ? character : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PageInput> TranslatePageKey(std::string_view key, PageModifiers modifiers) {
  // Ctrl with Alt is AltGr on many layouts: it types a character.
  const bool ctrl = modifiers.ctrl && !modifiers.alt;
  if (ctrl && (key == "c" || key == "C" || key == "Pause" || key == "Cancel"))
    return PageInput{PageInput::Kind::kCtrlBreak, {}};
  if (modifiers.meta || (modifiers.alt && !modifiers.ctrl))
    return std::nullopt;
  if (const std::optional<PcKey> named = NamedKey(key))
    return Stroke(StrokeOf(*named));
  const std::optional<char32_t> character = TypedCharacter(key);
  if (!character)
    return std::nullopt;
  if (ctrl) {
    if (*character > 0x7F)
      return std::nullopt;
    const std::optional<machine::KeyStroke> stroke =
        StrokeOfControlLetter(static_cast<char>(*character));
    return stroke ? std::optional<PageInput>(Stroke(*stroke)) : std::nullopt;
  }
  if (const std::optional<std::uint8_t> code = machine::UnicodeToCp437(*character))
    return Stroke(StrokeOfCharacter(*code));
  return std::nullopt;
}

}  // namespace vel3::frontends
