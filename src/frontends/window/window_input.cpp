/*
 * Turns SDL events into the inputs that WindowFrontEnd applies, appending them to the caller's
 * list in the order they came. One press of a printable key can arrive twice: the key press itself
 * yields only kOtherKey, and the text event that follows yields the stroke. Keys that type no
 * text, and Ctrl with a letter, get their stroke from the key press instead.
 */
#include "frontends/window/window_input.h"

#include <optional>

#include "frontends/keys/pc_keys.h"
#include "machine/cp437.h"
#include "output/utf8_text.h"

namespace vel3::frontends {
namespace {

WindowInput Stroke(machine::KeyStroke stroke) {
  return {WindowInput::Kind::kKeyStroke, stroke};
}

WindowInput Signal(WindowInput::Kind kind) {
  return {kind, {}};
}

// The keypad's second meaning, used while Num Lock is off.
std::optional<PcKey> KeypadNavigationKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8:
      return PcKey::kUp;
    case SDLK_KP_2:
      return PcKey::kDown;
    case SDLK_KP_4:
      return PcKey::kLeft;
    case SDLK_KP_6:
      return PcKey::kRight;
    case SDLK_KP_9:
      return PcKey::kPageUp;
    case SDLK_KP_3:
      return PcKey::kPageDown;
    case SDLK_KP_7:
      return PcKey::kHome;
    case SDLK_KP_1:
      return PcKey::kEnd;
    case SDLK_KP_0:
      return PcKey::kInsert;
    case SDLK_KP_PERIOD:
      return PcKey::kDelete;
    default:
      return std::nullopt;
  }
}

// Keys whose stroke must come from the key press. F11 is missing because TranslateKeyDown takes it
// for fullscreen first.
std::optional<PcKey> KeyWithoutText(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return PcKey::kEnter;
    case SDLK_ESCAPE:
      return PcKey::kEsc;
    case SDLK_BACKSPACE:
      return PcKey::kBackspace;
    case SDLK_TAB:
      return PcKey::kTab;
    case SDLK_UP:
      return PcKey::kUp;
    case SDLK_DOWN:
      return PcKey::kDown;
    case SDLK_LEFT:
      return PcKey::kLeft;
    case SDLK_RIGHT:
      return PcKey::kRight;
    case SDLK_PAGEUP:
      return PcKey::kPageUp;
    case SDLK_PAGEDOWN:
      return PcKey::kPageDown;
    case SDLK_HOME:
      return PcKey::kHome;
    case SDLK_END:
      return PcKey::kEnd;
    case SDLK_INSERT:
      return PcKey::kInsert;
    case SDLK_DELETE:
      return PcKey::kDelete;
    case SDLK_F1:
      return PcKey::kF1;
    case SDLK_F2:
      return PcKey::kF2;
    case SDLK_F3:
      return PcKey::kF3;
    case SDLK_F4:
      return PcKey::kF4;
    case SDLK_F5:
      return PcKey::kF5;
    case SDLK_F6:
      return PcKey::kF6;
    case SDLK_F7:
      return PcKey::kF7;
    case SDLK_F8:
      return PcKey::kF8;
    case SDLK_F9:
      return PcKey::kF9;
    case SDLK_F10:
      return PcKey::kF10;
    default:
      return std::nullopt;
  }
}

// The range relies on SDL numbering the left and right Ctrl, Shift, Alt and GUI keys
// consecutively.
bool IsModifier(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_MODE || scancode == SDL_SCANCODE_CAPSLOCK ||
         scancode == SDL_SCANCODE_NUMLOCKCLEAR || scancode == SDL_SCANCODE_SCROLLLOCK;
}

// The order of the tests matters: the window's own shortcuts come before the general key tables,
// which would otherwise type Alt+Enter as Enter and Ctrl+F5 as F5.
std::optional<WindowInput> TranslateKeyDown(const SDL_Keysym& keysym) {
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (keysym.mod & KMOD_ALT) != 0;
  if (keysym.scancode == SDL_SCANCODE_PAUSE && ctrl)
    return Signal(WindowInput::Kind::kCtrlBreak);
  if (keysym.sym == SDLK_F11 ||
      ((keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && alt)) {
    return Signal(WindowInput::Kind::kToggleFullscreen);
  }
  if (ctrl && keysym.sym == SDLK_F5)
    return Signal(WindowInput::Kind::kScreenshot);
  // Must precede the letter range below, which would turn Ctrl+C into an ordinary control stroke.
  if (ctrl && keysym.sym == SDLK_c)
    return Signal(WindowInput::Kind::kCtrlBreak);
  // SDL's codes for these letters are their ASCII values, so the cast keeps the letter. The result
  // is dereferenced unchecked: StrokeOfControlLetter must have a stroke for each letter from a to
  // z.
  if (ctrl && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return Stroke(*StrokeOfControlLetter(static_cast<char>(keysym.sym)));
  }
  // With Num Lock on, the keypad's digits fall through to kOtherKey and are typed by their text
  // event.
  if ((keysym.mod & KMOD_NUM) == 0) {
    if (const std::optional<PcKey> key = KeypadNavigationKey(keysym.sym))
      return Stroke(StrokeOf(*key));
  }
  if (const std::optional<PcKey> key = KeyWithoutText(keysym.sym))
    return Stroke(StrokeOf(*key));
  // A modifier pressed alone gives no input, so it does not end the wait in
  // WindowFrontEnd::finish(), as kOtherKey would.
  if (IsModifier(keysym.scancode))
    return std::nullopt;
  return Signal(WindowInput::Kind::kOtherKey);
}

// A character may take several bytes: for é, 0xC3 completes nothing and 0xA9 then completes
// U+00E9, typed as code 0x82. Characters that code page 437 lacks are dropped. The decoder starts
// afresh for each event.
void TranslateText(const char* text, std::vector<WindowInput>& inputs) {
  output::Utf8Decoder decoder;
  for (const char* byte = text; *byte != '\0'; ++byte) {
    const std::optional<char32_t> character = decoder.feed(static_cast<std::uint8_t>(*byte));
    if (!character)
      continue;
    if (const std::optional<std::uint8_t> code = machine::UnicodeToCp437(*character)) {
      inputs.push_back(Stroke(StrokeOfCharacter(*code)));
    }
  }
}

}  // namespace

void TranslateEvent(const SDL_Event& event, std::vector<WindowInput>& inputs) {
  switch (event.type) {
    case SDL_QUIT:
      inputs.push_back(Signal(WindowInput::Kind::kClose));
      break;
    case SDL_KEYDOWN:
      if (const std::optional<WindowInput> input = TranslateKeyDown(event.key.keysym)) {
        inputs.push_back(*input);
      }
      break;
    case SDL_TEXTINPUT:
      TranslateText(event.text.text, inputs);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        inputs.push_back(Signal(WindowInput::Kind::kRedraw));
      }
      break;
    // Only the contents of render targets are lost here, so drawing again is enough; after a
    // device reset the textures themselves must be made again, which kReload does.
    case SDL_RENDER_TARGETS_RESET:
      inputs.push_back(Signal(WindowInput::Kind::kRedraw));
      break;
    case SDL_RENDER_DEVICE_RESET:
      inputs.push_back(Signal(WindowInput::Kind::kReload));
      break;
    default:
      break;
  }
}

}  // namespace vel3::frontends
