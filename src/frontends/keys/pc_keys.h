#pragma once

// The keystrokes of a US PC keyboard as the keyboard BIOS stores them (a scan
// code and a character code), for the front ends that turn a person's key
// presses into keystrokes.

#include <cstdint>
#include <optional>

#include "machine/machine.h"

namespace vel3::frontends {

// The keys without a character of their own, and those whose character the
// host does not deliver as text.
enum class PcKey {
  kEnter,
  kEsc,
  kBackspace,
  kTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
};

machine::KeyStroke StrokeOf(PcKey key);

// A key that types a CP437 character: for 20h-7Eh the scan code of the key
// that types it on a US keyboard (shifted or not); other characters, typed
// through the host's keyboard layout, come with scan code 0.
machine::KeyStroke StrokeOfCharacter(std::uint8_t character);

// Ctrl held with a letter: character 01h-1Ah with the letter's scan code.
// Letters of either case; nullopt for anything else.
std::optional<machine::KeyStroke> StrokeOfControlLetter(char letter);

}  // namespace vel3::frontends
