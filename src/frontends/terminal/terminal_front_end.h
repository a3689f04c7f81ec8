#pragma once

// The front end for a person at a terminal: the adapter's screen drawn in the
// colours the terminal can show, each cell as the character that looks like
// its glyph, in the terminal's normal buffer at the bottom of the terminal and
// centred across it, so that the last picture stays above the prompt when the
// program has ended; keys decoded from the terminal's escape sequences.
// Machine time follows the wall clock (see RealTimePacing).
//
// On a slow link (a modem's 9600 bps, a congested network) output never
// piles up: a screen goes only when the terminal has taken the one before
// (see LinkPacing), and the screens drawn meanwhile are skipped for the
// newest, which the painter sends as what differs from the last screen sent. So the
// animations lose frames but never fall behind, and keys are taken at once,
// whatever the terminal still has to receive.
//
// On a board, as a door, the connection may be a socket or a pipe instead of
// a terminal (see TerminalSession): its bytes are the keys, and it is taken
// to be of the size the options say.
//
// A terminal smaller than 80x25 shows a message in place of the screen, and
// the reader is held until the terminal is made larger: it takes no keys
// (those typed meanwhile are dropped) and its time stands still. Ctrl+C still
// ends it. A reader that ends meanwhile leaves its last screen once the
// terminal is large enough (or as much as fits, after a key).

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/interactive/interactive_front_end.h"
#include "frontends/interactive/real_time_pacing.h"
#include "frontends/terminal/glyph_characters.h"
#include "frontends/terminal/link_pacing.h"
#include "frontends/terminal/terminal_charset.h"
#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_painter.h"
#include "frontends/terminal/terminal_screen.h"
#include "frontends/terminal/terminal_session.h"
#include "frontends/text/screen_reading.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

// What the terminal is sent of the screen.
enum class TerminalOutput {
  // The picture, cell by cell, in colours.
  kPicture,
  // Its words as plain lines for a screen reader or a braille display, each
  // key's result once (see ScreenReading): no escape sequences, nothing
  // redrawn; the terminal's size does not matter.
  kWords,
};

struct TerminalOptions {
  TerminalOutput output = TerminalOutput::kPicture;
  ColourKind colours = ColourKind::k24Bit;
  Charset charset = Charset::kUtf8;
  // The size of a connection that is not a terminal; none: such a
  // connection is refused (TerminalUnavailable).
  std::optional<TerminalSize> door_size;
};

class TerminalFrontEnd final : public InteractiveFrontEnd {
 public:
  // While the program runs without waiting, the terminal is looked at for
  // input at most this often (a wait looks at once).
  static constexpr std::chrono::milliseconds kLookInterval{10};
  // Reads of the terminal's input (4 KiB each) at most in one look.
  static constexpr int kMostReadsALook = 64;

  // Takes over the terminal, to draw in colours of `colours`; throws
  // TerminalUnavailable when `input_fd` and `output_fd` are not one.
  explicit TerminalFrontEnd(ColourKind colours = ColourKind::k24Bit, int input_fd = STDIN_FILENO,
                            int output_fd = STDOUT_FILENO);
  // Takes over the terminal, or the door's connection, as `options` say.
  explicit TerminalFrontEnd(const TerminalOptions& options, int input_fd = STDIN_FILENO,
                            int output_fd = STDOUT_FILENO);

  // The adapter whose screen is drawn.
  void watch(const machine::Vga& vga) override { vga_ = &vga; }

  void present(const machine::PresentedFrame& frame) override;
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override;
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override;

  void stop_waiting() override;
  void give_back_now() override { session_.give_back_now(); }

  // The program has ended: draws the screen as the adapter was left, puts the
  // terminal's cursor at the start of the line below it and gives the
  // terminal back. When the program ended by itself, a terminal too small is
  // waited for until it is made large enough, or a key is pressed, or the
  // terminal goes; then as much of the screen as fits is drawn.
  void finish() override;

 private:
  // After the program: while the terminal is too small, waits for it to be
  // made larger or for a key.
  void wait_for_room_after_the_end();
  // Waits a while for the terminal's answers still due (see LinkPacing),
  // which would otherwise land in the shell.
  void take_answers_due();
  // Scrolls what the terminal shows out of the way, up into its history.
  void make_room();
  // Reads the terminal's size and clears it for the screen, or for the
  // message that it is too small.
  void lay_out();
  // Whether the terminal shows the picture: it is large enough, and it is
  // not telling the screen's words instead.
  bool draws_picture() const;
  // Whether a screen may go to the terminal now: it has taken the one
  // before, and the link is free; else the screen is held (screen_held_).
  bool may_send_screen();
  // Draws the adapter as it stands, which no frame may have shown yet.
  void draw();
  // Draws `cells`; the caller has checked draws_picture() and
  // may_send_screen().
  void draw(const machine::TextCellView& cells);
  // Points what gives the terminal back at the row below what `shown` shows.
  void leave_below(const TerminalScreen& shown);
  // With TerminalOutput::kWords: writes what the reading has to tell.
  void tell(const std::vector<machine::ScreenLine>& news);
  // The screen `cells` show, as the terminal's character set shows it.
  TerminalScreen screen(const machine::TextCellView& cells);
  // Waits at most `timeout` (none: for ever) for input or a signal, and takes
  // it; returns whether keys for the program came.
  bool wait_for_input(std::optional<std::chrono::milliseconds> timeout);
  // Looks for input without waiting, at most every kLookInterval.
  void look_for_input();
  void read_terminal();
  void drop_keys_beyond_the_buffer();
  void act_on_signals();
  // Hands the keys taken so far to `keyboard`; none while the terminal is too
  // small, but Ctrl-Break (and the terminal gone, which is one).
  void deliver(machine::Keyboard& keyboard);
  // While the terminal is too small, waits until it is not.
  void hold_while_too_small(machine::Keyboard& keyboard);
  // How long a wait may last, with an ESC held.
  std::optional<std::chrono::milliseconds> input_timeout(
      std::optional<std::chrono::milliseconds> longest) const;
  // The wait of catching up with the wall clock.
  RealTimePacing::InputWait input_wait();

  TerminalSession session_;
  // Set for TerminalOutput::kWords.
  std::optional<ScreenReading> reading_;
  Charset charset_;
  TerminalPainter painter_;
  GlyphCharacters characters_;
  TerminalKeyDecoder decoder_;
  // A lone ESC that no more bytes follow within this time is the Esc key.
  std::chrono::milliseconds escape_wait_;
  LinkPacing link_;
  RealTimePacing pacing_;
  const machine::Vga* vga_ = nullptr;
  std::vector<TerminalKey> keys_;
  std::string output_;
  std::uint64_t frame_number_ = 0;
  TerminalSize size_;
  bool too_small_ = false;
  // A screen was drawn while the terminal had not taken the last one yet.
  bool screen_held_ = false;
  bool input_closed_ = false;
  // The terminal has gone since keys were last handed over.
  bool closed_pending_ = false;
  bool interrupt_pending_ = false;
  // Ctrl-Break has gone to the program, which is on its way out: nothing
  // holds it any more.
  bool broken_ = false;
  // The program has ended.
  bool ended_ = false;
  // The run must end (stop_waiting): nothing waits for input any more.
  std::atomic<bool> stopping_ = false;
  std::chrono::steady_clock::time_point last_input_{};
  std::chrono::steady_clock::time_point last_look_{};
};

}  // namespace vel3::frontends
