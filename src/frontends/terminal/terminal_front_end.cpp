#include "frontends/terminal/terminal_front_end.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "frontends/interactive/screen_changes.h"
#include "frontends/terminal/terminal_screen.h"
#include "frontends/terminal/word_wrap.h"
#include "machine/keyboard.h"
#include "machine/text_cells.h"
#include "machine/vga.h"

namespace vel3::frontends {
namespace {

constexpr int kScreenColumns = machine::kTextColumns;
constexpr int kScreenRows = machine::kTextRows;

std::string TooSmallMessage(TerminalSize size, bool ended) {
  std::string message = "vel3 needs a terminal of at least " + std::to_string(kScreenColumns) +
                        " columns and " + std::to_string(kScreenRows) + " rows; this one has " +
                        std::to_string(size.columns) + " x " + std::to_string(size.rows) + ". ";
  if (ended)
    return message +
           "The reader has ended: make the terminal larger to see its last screen, "
           "or press a key to leave now.";
  return message +
         "Make it larger to go on reading; keys typed until then are dropped. Ctrl+C "
         "ends the reader.";
}

void MoveTo(int row, int column, std::string& out) {
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

// The message centred on the terminal, each line on its own.
void AppendCentredMessage(const std::string& message, TerminalSize size, std::string& out) {
  const std::vector<std::string> lines = WrapAtWords(message, size.columns);
  const int shown = std::min(static_cast<int>(lines.size()), size.rows);
  const int top = (size.rows - shown) / 2 + 1;
  for (int i = 0; i < shown; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    MoveTo(top + i, (size.columns - static_cast<int>(line.size())) / 2 + 1, out);
    out += line;
  }
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(ColourKind colours, int input_fd, int output_fd)
    : TerminalFrontEnd(TerminalOptions{.colours = colours, .door_size = std::nullopt}, input_fd,
                       output_fd) {}

TerminalFrontEnd::TerminalFrontEnd(const TerminalOptions& options, int input_fd, int output_fd)
    : session_(input_fd, output_fd, options.door_size),
      charset_(options.charset),
      painter_(options.colours, options.charset),
      escape_wait_(EscapeWaitOf(std::getenv("ESCDELAY"))) {
  if (options.output == TerminalOutput::kWords) {
    reading_.emplace();
    return;
  }
  // Until the screen is laid out, giving the terminal back undoes only what
  // painting may have begun, at the bottom row that making room leaves the
  // cursor on.
  std::string leave;
  TerminalPainter::Leave(std::max(session_.size().rows, 1), false, leave);
  session_.set_leave_sequence(leave);
  make_room();
  lay_out();
}

void TerminalFrontEnd::present(const machine::PresentedFrame& frame) {
  frame_number_ = frame.number();
  if (!frame.changed())
    return;
  pacing_.keep_pace(frame.time(), input_wait());
  if (reading_ && vga_ != nullptr)
    reading_->frame_shown(*vga_);
  // The view of the frame is made only when there is a picture to draw
  // and the terminal may be sent it.
  if (draws_picture() && may_send_screen())
    draw(frame.text_cells());
}

void TerminalFrontEnd::synchronize(machine::MachineTime, machine::Keyboard& keyboard) {
  look_for_input();
  deliver(keyboard);
  hold_while_too_small(keyboard);
}

machine::MachineTime TerminalFrontEnd::wait_for_key(machine::MachineTime now,
                                                    machine::Keyboard& keyboard,
                                                    machine::KeyWait wait) {
  hold_while_too_small(keyboard);
  if (reading_ && vga_ != nullptr)
    tell(reading_->take_news(*vga_, now, wait));
  if (wait == machine::KeyWait::kTest) {
    pacing_.keep_pace(now, input_wait());
    look_for_input();
    deliver(keyboard);
    return now;
  }
  const std::optional<machine::MachineTime> next_change =
      vga_ != nullptr ? NextBlinkTurnShown(*vga_, now) : std::nullopt;
  return pacing_.block_for_input(
      now, next_change, [this] { draw(); },
      [&](std::optional<std::chrono::milliseconds> timeout) {
        // A screen held back for the link is tried again before long, in
        // case nothing else comes to wake the wait (a terminal that is slow
        // to answer is given up on after a while, by the clock alone).
        if (screen_held_)
          timeout = std::min(timeout.value_or(kLookInterval), kLookInterval);
        const bool came = wait_for_input(timeout);
        deliver(keyboard);
        return came;
      });
}

void TerminalFrontEnd::finish() {
  if (reading_ && vga_ != nullptr) {
    tell(reading_->take_last_news(*vga_));
  } else if (vga_ != nullptr) {
    wait_for_room_after_the_end();
    const TerminalScreen last = screen(vga_->text_cells(frame_number_));
    output_.clear();
    if (too_small_) {
      // As much of the screen as fits, with a line left for the prompt.
      output_ = TerminalPainter::kStartPainting;
      output_ += "\x1b[H\x1b[2J";
      painter_.invalidate({1, 1, std::max(size_.rows - 1, 0), size_.columns});
    }
    painter_.paint(last, output_);
    session_.write(output_);
    take_answers_due();
    leave_below(last);
  }
  session_.end();
}

void TerminalFrontEnd::wait_for_room_after_the_end() {
  ended_ = true;
  // After Ctrl-Break the person has asked to leave already.
  if (!too_small_ || input_closed_ || broken_ || stopping_)
    return;
  lay_out();
  keys_.clear();
  while (too_small_ && !input_closed_ && keys_.empty() && !interrupt_pending_ && !stopping_)
    wait_for_input(std::nullopt);
}

void TerminalFrontEnd::take_answers_due() {
  screen_held_ = false;
  const auto give_up = std::chrono::steady_clock::now() + LinkPacing::kProbeTime;
  while (link_.answers_due() && !input_closed_ && !interrupt_pending_ && !stopping_) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    wait_for_input(left);
  }
}

void TerminalFrontEnd::make_room() {
  if (reading_)
    return;
  const int rows = std::max(session_.size().rows, kScreenRows);
  session_.write("\r" + std::string(static_cast<std::size_t>(rows - 1), '\n'));
}

void TerminalFrontEnd::lay_out() {
  if (reading_)
    return;
  size_ = session_.size();
  // A terminal that does not know its size is taken to have the screen's.
  if (size_.columns == 0 || size_.rows == 0)
    size_ = {kScreenColumns, kScreenRows};
  too_small_ = size_.columns < kScreenColumns || size_.rows < kScreenRows;
  std::string out = TerminalPainter::kStartPainting;
  out += "\x1b[H\x1b[2J";
  std::string leave;
  if (too_small_) {
    AppendCentredMessage(TooSmallMessage(size_, ended_), size_, out);
    TerminalPainter::Leave(size_.rows, true, leave);
  } else {
    // The screen takes the bottom rows, right above where the prompt will
    // be, in the middle of them.
    const PaintPlace place{size_.rows - kScreenRows + 1, (size_.columns - kScreenColumns) / 2 + 1};
    painter_.invalidate(place);
    // Until the screen is drawn the terminal shows nothing there, and the
    // prompt would start at its top row.
    TerminalPainter::Leave(place.row, false, leave);
  }
  link_.ask_first(out, std::chrono::steady_clock::now());
  // What gives the terminal back is in place before what it undoes is sent,
  // so that a signal in between still finds it.
  session_.set_leave_sequence(leave);
  session_.write(out);
}

bool TerminalFrontEnd::draws_picture() const {
  return !too_small_ && !reading_;
}

bool TerminalFrontEnd::may_send_screen() {
  screen_held_ = !session_.send_unsent() || !link_.may_send(std::chrono::steady_clock::now());
  return !screen_held_;
}

void TerminalFrontEnd::draw() {
  if (vga_ != nullptr && draws_picture() && may_send_screen())
    draw(vga_->text_cells(frame_number_));
}

void TerminalFrontEnd::draw(const machine::TextCellView& cells) {
  output_.clear();
  const TerminalScreen shown = screen(cells);
  painter_.paint(shown, output_);
  if (output_.empty())
    return;
  // Whatever way the reader ends by, the prompt follows the screen it sees.
  leave_below(shown);
  link_.screen_written(output_);
  session_.write_without_waiting(output_);
}

void TerminalFrontEnd::leave_below(const TerminalScreen& shown) {
  // The prompt goes on the first row below what the screen shows, which
  // scrolls the terminal only when the screen's last row is in use.
  const PaintPlace& place = painter_.place();
  const int shown_rows = std::min(place.rows, kScreenRows);
  const int rows_in_use = std::min(RowsInUse(shown), shown_rows);
  std::string leave;
  if (rows_in_use == shown_rows) {
    const int last_row = place.row + shown_rows - 1;
    TerminalPainter::Leave(std::max(last_row, 1), last_row >= 1, leave);
  } else {
    TerminalPainter::Leave(place.row + rows_in_use, false, leave);
  }
  session_.set_leave_sequence(leave);
}

void TerminalFrontEnd::tell(const std::vector<machine::ScreenLine>& news) {
  std::string text;
  for (const machine::ScreenLine& line : news)
    text += line.text + "\r\n";
  if (!text.empty())
    session_.write(text);
}

TerminalScreen TerminalFrontEnd::screen(const machine::TextCellView& cells) {
  if (charset_ == Charset::kCp437)
    return AnsiArtScreenOf(cells);
  return ScreenOf(cells, characters_);
}

RealTimePacing::InputWait TerminalFrontEnd::input_wait() {
  // Keys wait for the machine to reach the wall clock, as they wait for a
  // PC's program to look; only Ctrl-Break and the terminal gone cut it short.
  return [this](std::optional<std::chrono::milliseconds> timeout) {
    wait_for_input(timeout);
    return stopping_ || interrupt_pending_ || closed_pending_ ||
           std::ranges::any_of(keys_, [](const TerminalKey& key) {
             return key.kind == TerminalKey::Kind::kCtrlBreak;
           });
  };
}

void TerminalFrontEnd::stop_waiting() {
  stopping_ = true;
  session_.wake();
}

bool TerminalFrontEnd::wait_for_input(std::optional<std::chrono::milliseconds> timeout) {
  if (stopping_)
    return true;
  // The terminal's input is left out (a negative fd) once it is closed; its
  // output is watched while it has not taken all that was sent.
  std::array<pollfd, 3> watched{{{session_.wake_fd(), POLLIN, 0},
                                 {input_closed_ ? -1 : session_.input_fd(), POLLIN, 0},
                                 {session_.output_fd(), POLLOUT, 0}}};
  const nfds_t count = session_.output_unsent() ? 3 : 2;
  std::optional<std::chrono::milliseconds> wait = input_timeout(timeout);
  // A screen held for the first question's answer goes when it is given up
  // on, however long the program waits.
  if (const std::optional<LinkPacing::Clock::time_point> given_up = link_.probe_end();
      screen_held_ && given_up) {
    const auto left = std::max(
        std::chrono::ceil<std::chrono::milliseconds>(*given_up - std::chrono::steady_clock::now()),
        std::chrono::milliseconds(0));
    wait = wait ? std::min(*wait, left) : left;
  }
  const int ready = poll(watched.data(), count, wait ? static_cast<int>(wait->count()) : -1);
  last_look_ = std::chrono::steady_clock::now();
  const std::size_t keys_before = keys_.size();
  if (ready > 0 && watched[1].revents != 0) {
    read_terminal();
    link_.answered(decoder_.take_cursor_reports());
  }
  if (ready > 0 && count == 3 && watched[2].revents != 0)
    session_.send_unsent();
  // The newest screen goes once the terminal has taken the one before.
  if (screen_held_ && !session_.output_unsent() && link_.may_send(last_look_))
    draw();
  if (decoder_.pending() && last_look_ - last_input_ >= escape_wait_)
    decoder_.expire(keys_);
  // While the reader is held, keys typed are dropped as they are read,
  // before a resize that came with them can make the terminal large enough.
  if (too_small_ && !ended_) {
    std::erase_if(keys_,
                  [](const TerminalKey& key) { return key.kind != TerminalKey::Kind::kCtrlBreak; });
  }
  if (ready > 0 && watched[0].revents != 0) {
    session_.take_wake_ups();
    act_on_signals();
  }
  return keys_.size() != keys_before || interrupt_pending_ || closed_pending_;
}

void TerminalFrontEnd::look_for_input() {
  // The machine comes by several times a frame; a look at the terminal
  // without waiting is a system call that a person notices no 10 ms of.
  if (std::chrono::steady_clock::now() - last_look_ >= kLookInterval)
    wait_for_input(std::chrono::milliseconds(0));
}

void TerminalFrontEnd::read_terminal() {
  // Everything the terminal holds is read at once, however much a flood of
  // keys has left there: a PC's keyboard drops what its buffer cannot take
  // as the keys come, and Ctrl+C behind them must not wait for them. A
  // terminal holds far less than kMostReadsALook reads; the bound keeps a
  // sender faster than the reading from holding the machine up.
  for (int reads = 0; reads < kMostReadsALook; ++reads) {
    std::array<std::uint8_t, 4096> bytes{};
    const ssize_t count = ::read(session_.input_fd(), bytes.data(), bytes.size());
    if (count > 0) {
      for (ssize_t i = 0; i < count; ++i)
        decoder_.feed(bytes[static_cast<std::size_t>(i)], keys_);
      last_input_ = std::chrono::steady_clock::now();
      drop_keys_beyond_the_buffer();
    } else {
      if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: nobody is left to read, so the program ends
        // as after Ctrl-Break.
        input_closed_ = true;
        closed_pending_ = true;
      }
      return;
    }
    pollfd more{session_.input_fd(), POLLIN, 0};
    if (static_cast<std::size_t>(count) < bytes.size() || poll(&more, 1, 0) <= 0)
      return;
  }
}

void TerminalFrontEnd::drop_keys_beyond_the_buffer() {
  // More keys than the BIOS buffer holds cannot all reach the program before
  // it next looks; those beyond are lost as the keyboard would lose them.
  // Ctrl-Break is no keystroke the buffer has to hold room for.
  std::size_t kept = 0;
  std::erase_if(keys_, [&kept](const TerminalKey& key) {
    if (key.kind == TerminalKey::Kind::kCtrlBreak)
      return false;
    return ++kept > static_cast<std::size_t>(machine::Keyboard::kCapacity);
  });
}

void TerminalFrontEnd::act_on_signals() {
  if (session_.take_interrupted())
    interrupt_pending_ = true;
  const bool resumed = session_.take_resumed();
  const bool resized = session_.take_resized();
  if (resumed)
    make_room();
  if (resumed || resized) {
    lay_out();
    draw();
  }
}

void TerminalFrontEnd::deliver(machine::Keyboard& keyboard) {
  for (const TerminalKey& key : keys_) {
    if (key.kind == TerminalKey::Kind::kCtrlBreak) {
      keyboard.press_ctrl_break();
      broken_ = true;
    } else {
      keyboard.push(key.stroke);
    }
    if (reading_)
      reading_->key_given();
  }
  keys_.clear();
  const bool interrupted = std::exchange(interrupt_pending_, false);
  if (std::exchange(closed_pending_, false) || interrupted) {
    keyboard.press_ctrl_break();
    broken_ = true;
  }
}

void TerminalFrontEnd::hold_while_too_small(machine::Keyboard& keyboard) {
  while (too_small_ && !broken_ && !stopping_) {
    wait_for_input(std::nullopt);
    deliver(keyboard);
  }
}

std::optional<std::chrono::milliseconds> TerminalFrontEnd::input_timeout(
    std::optional<std::chrono::milliseconds> longest) const {
  if (!decoder_.pending())
    return longest;
  const auto held = std::chrono::steady_clock::now() - last_input_;
  const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(escape_wait_ - held),
                             std::chrono::milliseconds(0));
  return longest ? std::min(left, *longest) : left;
}

}  // namespace vel3::frontends
