#pragma once

// What the window system's events mean to the reader: keystrokes for the
// machine's keyboard, Ctrl-Break, and the requests that the window itself
// answers (fullscreen, screenshots, redrawing, closing).
//
// Keys with a character arrive as text events, so that the host's keyboard
// layout and Shift give the character (H and P arrive as 48h and 50h, as on
// a PC); the other keys, and Ctrl with a letter, are read from key events and
// given the scan codes of a PC keyboard.

#include <SDL.h>

#include <vector>

#include "machine/machine.h"

namespace vel3::frontends {

struct WindowInput {
  enum class Kind {
    kKeyStroke,
    kCtrlBreak,
    kToggleFullscreen,
    // Ctrl+F5: the picture shown goes to a numbered PNG in the current folder.
    kScreenshot,
    // A key pressed that the reader gets as text or not at all.
    kOtherKey,
    // The window needs drawing again.
    kRedraw,
    // The picture held for the window was lost and must be made again.
    kReload,
    kClose,
  };
  Kind kind = Kind::kKeyStroke;
  machine::KeyStroke stroke;

  bool operator==(const WindowInput&) const = default;
};

// Appends what `event` means; events that mean nothing add nothing.
void TranslateEvent(const SDL_Event& event, std::vector<WindowInput>& inputs);

}  // namespace vel3::frontends
