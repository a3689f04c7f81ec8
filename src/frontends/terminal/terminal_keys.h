#pragma once

// Turns the bytes a terminal sends for key presses into PC keystrokes.
//
// Plain characters arrive as UTF-8 and become their CP437 codes; control
// bytes are Ctrl with a letter (03h, Ctrl+C, is Ctrl-Break); the other keys
// arrive as escape sequences, in the forms of xterm, VTE, tmux, rxvt and the
// Linux console: CSI (ESC [) and SS3 (ESC O) arrows, Home and End as
// ESC [ H, ESC [ 1 ~, ESC [ 7 ~ or ESC O H (and the like), Page Up and Down
// as ESC [ 5 ~ and ESC [ 6 ~, F1-F4 as ESC O P..S, ESC [ 11 ~..14 ~ or
// ESC [ [ A..D, F5-F10 as ESC [ 15 ~..21 ~ (or ESC [ [ E). Modifiers in a
// sequence (ESC [ 1 ; 5 A) are ignored: it is the plain key.
//
// A LF right after a CR is dropped: a telnet client or a board sends CR LF
// (or CR NUL) for the Enter key.
//
// The terminal's answers to DSR 6 (CPR, ESC [ row ; column R) are no keys:
// they are counted (see take_cursor_reports).
//
// The Esc key sends a lone ESC, which looks like the start of a sequence.
// The decoder holds it until more bytes come; the front end calls expire()
// when none came for a short while, and the ESC is the Esc key.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "output/utf8_text.h"

namespace vel3::frontends {

struct TerminalKey {
  enum class Kind { kKeyStroke, kCtrlBreak };
  Kind kind = Kind::kKeyStroke;
  machine::KeyStroke stroke;

  bool operator==(const TerminalKey& other) const {
    return kind == other.kind && stroke.scan_code == other.stroke.scan_code &&
           stroke.character == other.stroke.character;
  }
};

// How long a lone ESC waits for the rest of a sequence: ESCDELAY's
// milliseconds, as curses programs read it (a slow link needs longer), or
// 50 ms where it is unset or no whole number from 0 to 60000.
std::chrono::milliseconds EscapeWaitOf(const char* escdelay);

class TerminalKeyDecoder {
 public:
  // Appends the keys that `byte` completes.
  void feed(std::uint8_t byte, std::vector<TerminalKey>& keys);
  // Bytes are held: an escape sequence or a UTF-8 character has begun.
  bool pending() const { return !sequence_.empty() || utf8_.pending(); }
  // The cursor position reports that came since the last call.
  int take_cursor_reports() { return std::exchange(cursor_reports_, 0); }
  // No more bytes came: a lone ESC is the Esc key, ESC with one character
  // is Esc followed by that character, and anything else held is dropped.
  void expire(std::vector<TerminalKey>& keys);

 private:
  void feed_plain(std::uint8_t byte, std::vector<TerminalKey>& keys);
  void finish_sequence(std::uint8_t final_byte, std::vector<TerminalKey>& keys);

  // The escape sequence so far, from its ESC.
  std::string sequence_;
  output::Utf8Decoder utf8_;
  bool after_carriage_return_ = false;
  int cursor_reports_ = 0;
};

}  // namespace vel3::frontends
