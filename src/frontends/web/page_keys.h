#pragma once

// What a key pressed on the page means to the reader. The page hands over
// each keydown as the browser describes it: the key's name or the character
// it types (`KeyboardEvent.key`, as UTF-8) and the modifiers held. Keys that
// type a character give it with the scan code of the US key that types it,
// so the host's keyboard layout and Shift give the character; the other keys
// and Ctrl with a letter get the scan codes of a PC keyboard, as in the
// window.

#include <optional>
#include <string_view>

#include "machine/machine.h"

namespace vel3::frontends {

struct PageModifiers {
  bool ctrl = false;
  bool alt = false;
  // The Command or Windows key.
  bool meta = false;
};

struct PageInput {
  enum class Kind { kKeyStroke, kCtrlBreak };
  Kind kind = Kind::kKeyStroke;
  machine::KeyStroke stroke;
};

// What the key means, or nullopt when the reader does not take it (a
// modifier alone, the browser's own shortcuts, keys a PC has not got). The
// page keeps the browser from acting on the keys the reader takes.
std::optional<PageInput> TranslatePageKey(std::string_view key, PageModifiers modifiers);

}  // namespace vel3::frontends
