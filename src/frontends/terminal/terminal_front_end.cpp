#include "frontends/terminal/terminal_front_end.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>

#include "frontends/terminal/terminal_screen.h"
#include "machine/keyboard.h"
#include "machine/vga_scan_layout.h"

namespace vel3::frontends {
namespace {

constexpr int kScreenColumns = machine::kTextColumns;
constexpr int kScreenRows = machine::kTextRows;

std::string TooSmallMessage(TerminalSize size) {
  return "vel3 needs a terminal of at least " + std::to_string(kScreenColumns) + " columns and " +
         std::to_string(kScreenRows) + " rows; this one has " + std::to_string(size.columns) +
         " x " + std::to_string(size.rows) + ".\r\nMake it larger to go on reading.";
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(int input_fd, int output_fd) : session_(input_fd, output_fd) {
  make_room();
  lay_out();
}

void TerminalFrontEnd::present(const machine::PresentedFrame& frame) {
  frame_number_ = frame.number();
  if (frame.changed())
    draw();
}

void TerminalFrontEnd::synchronize(machine::MachineTime now, machine::Keyboard& keyboard) {
  pacing_.keep_pace(now);
  read_input(keyboard, std::chrono::milliseconds(0));
  act_on_signals(keyboard);
}

machine::MachineTime TerminalFrontEnd::wait_for_key(machine::MachineTime now,
                                                    machine::Keyboard& keyboard,
                                                    machine::KeyWait wait) {
  if (wait == machine::KeyWait::kTest) {
    read_input(keyboard, std::chrono::milliseconds(0));
    act_on_signals(keyboard);
    return now;
  }
  return pacing_.block_for_input(now, [&](std::chrono::milliseconds timeout) {
    read_input(keyboard, input_timeout(timeout));
    act_on_signals(keyboard);
  });
}

void TerminalFrontEnd::finish() {
  if (!too_small_ && vga_ != nullptr) {
    const TerminalScreen screen = ScreenOf(*vga_, frame_number_);
    output_.clear();
    painter_.paint(screen, output_);
    session_.write(output_);
    std::string leave;
    if (screen.cursor) {
      TerminalPainter::leave(painter_.origin_row() + screen.cursor->row, screen.cursor->column != 0,
                             leave);
    } else {
      TerminalPainter::leave(painter_.origin_row() + kScreenRows - 1, true, leave);
    }
    session_.set_leave_sequence(leave);
  }
  session_.end();
}

void TerminalFrontEnd::make_room() {
  const int rows = std::max(session_.size().rows, kScreenRows);
  session_.write("\r" + std::string(static_cast<std::size_t>(rows - 1), '\n'));
}

void TerminalFrontEnd::lay_out() {
  size_ = session_.size();
  // A terminal that does not know its size is taken to have the screen's.
  if (size_.columns == 0 || size_.rows == 0)
    size_ = {kScreenColumns, kScreenRows};
  too_small_ = size_.columns < kScreenColumns || size_.rows < kScreenRows;
  std::string out = TerminalPainter::kStartPainting;
  out += "\x1b[H\x1b[2J";
  if (too_small_) {
    out += "\x1b[?7h" + TooSmallMessage(size_) + "\x1b[?7l";
  } else {
    // The screen takes the bottom rows, right above where the prompt will be.
    painter_.invalidate(size_.rows - kScreenRows + 1);
  }
  session_.write(out);
  std::string leave;
  TerminalPainter::leave(size_.rows, true, leave);
  session_.set_leave_sequence(leave);
}

void TerminalFrontEnd::draw() {
  if (too_small_ || vga_ == nullptr)
    return;
  output_.clear();
  painter_.paint(ScreenOf(*vga_, frame_number_), output_);
  if (!output_.empty())
    session_.write(output_);
}

void TerminalFrontEnd::read_input(machine::Keyboard& keyboard, std::chrono::milliseconds timeout) {
  if (input_closed_) {
    std::this_thread::sleep_for(timeout);
    return;
  }
  // The machine comes by several times a frame; a look at the terminal
  // without waiting is a system call that a person notices no 10 ms of.
  const auto now = std::chrono::steady_clock::now();
  const bool look = timeout.count() > 0 || now - last_poll_ >= kPollInterval;
  pollfd input{session_.input_fd(), POLLIN, 0};
  bool closed = false;
  int ready = 0;
  if (look) {
    ready = poll(&input, 1, static_cast<int>(timeout.count()));
    last_poll_ = std::chrono::steady_clock::now();
  }
  if (ready > 0) {
    if ((input.revents & POLLIN) != 0) {
      std::array<std::uint8_t, 256> bytes{};
      const ssize_t count = ::read(session_.input_fd(), bytes.data(), bytes.size());
      if (count > 0) {
        for (ssize_t i = 0; i < count; ++i)
          decoder_.feed(bytes[i], keys_);
        last_input_ = std::chrono::steady_clock::now();
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        closed = true;
      }
    } else {
      closed = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
  }
  if (decoder_.pending() && std::chrono::steady_clock::now() - last_input_ >= kEscapeWait) {
    decoder_.expire(keys_);
  }
  for (const TerminalKey& key : keys_) {
    if (key.kind == TerminalKey::Kind::kCtrlBreak) {
      keyboard.press_ctrl_break();
    } else {
      keyboard.push(key.stroke);
    }
  }
  keys_.clear();
  if (closed) {
    // The terminal is gone: nobody is left to read, so the program ends as
    // after Ctrl-Break.
    input_closed_ = true;
    keyboard.press_ctrl_break();
  }
}

void TerminalFrontEnd::act_on_signals(machine::Keyboard& keyboard) {
  if (session_.take_interrupted())
    keyboard.press_ctrl_break();
  const bool resumed = session_.take_resumed();
  const bool resized = session_.take_resized();
  if (resumed)
    make_room();
  if (resumed || resized) {
    lay_out();
    draw();
  }
}

std::chrono::milliseconds TerminalFrontEnd::input_timeout(std::chrono::milliseconds longest) const {
  if (!decoder_.pending())
    return longest;
  const auto held = std::chrono::steady_clock::now() - last_input_;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(kEscapeWait - held);
  return std::clamp(left, std::chrono::milliseconds(0), longest);
}

}  // namespace vel3::frontends
