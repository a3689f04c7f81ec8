#pragma once

// The front end for a person at a terminal: the adapter's screen drawn with
// 24-bit colours and CP437 as Unicode, in the terminal's normal buffer at
// the bottom of the terminal, so that the last picture stays above the
// prompt when the program has ended; keys decoded from the terminal's
// escape sequences. Machine time follows the wall clock.
//
// A terminal smaller than 80x25 shows a message in place of the screen
// until it is made larger.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/interactive/interactive_front_end.h"
#include "frontends/interactive/real_time_pacing.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_painter.h"
#include "frontends/terminal/terminal_session.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

class TerminalFrontEnd final : public InteractiveFrontEnd {
 public:
  // A lone ESC that no more bytes follow within this time is the Esc key.
  static constexpr std::chrono::milliseconds kEscapeWait{50};
  // How often the terminal is looked at for input while the program runs (a
  // blocking key wait looks at once).
  static constexpr std::chrono::milliseconds kPollInterval{10};

  // Takes over the terminal; throws TerminalUnavailable when `input_fd` and
  // `output_fd` are not one.
  explicit TerminalFrontEnd(int input_fd = STDIN_FILENO, int output_fd = STDOUT_FILENO);

  // The adapter whose screen is drawn.
  void watch(const machine::Vga& vga) override { vga_ = &vga; }

  void present(const machine::PresentedFrame& frame) override;
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override;
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override;

  // The program has ended: draws the screen as the adapter was left, puts
  // the terminal's cursor at the program's cursor (at the start of the next
  // line when that is not in column 1) and gives the terminal back.
  void finish() override;

 private:
  // Scrolls what the terminal shows out of the way, up into its history.
  void make_room();
  // Reads the terminal's size and clears it for the screen, or for the
  // message that it is too small.
  void lay_out();
  void draw();
  void read_input(machine::Keyboard& keyboard, std::chrono::milliseconds timeout);
  void act_on_signals(machine::Keyboard& keyboard);
  // How long a blocking wait may block, with an ESC held.
  std::chrono::milliseconds input_timeout(std::chrono::milliseconds longest) const;

  TerminalSession session_;
  TerminalPainter painter_;
  TerminalKeyDecoder decoder_;
  RealTimePacing pacing_;
  const machine::Vga* vga_ = nullptr;
  std::vector<TerminalKey> keys_;
  std::string output_;
  std::uint64_t frame_number_ = 0;
  TerminalSize size_;
  bool too_small_ = false;
  bool input_closed_ = false;
  std::chrono::steady_clock::time_point last_input_{};
  std::chrono::steady_clock::time_point last_poll_{};
};

}  // namespace vel3::frontends
