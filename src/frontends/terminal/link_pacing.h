#pragma once

// How many screens are on their way to the terminal. The kernel's buffers
// and those of the link between (sshd's window, a board's telnet server, a
// modem) hold far more than a slow link sends in a moment: a program that
// writes whenever its output will be taken falls behind by all of them. So
// the terminal is asked where its cursor is (DSR 6, which every VT100-like
// terminal answers with CPR, ESC [ row ; column R) after each screen, and the
// next screen goes once the answer is back: the screen before has arrived
// whole, and whatever is drawn meanwhile is skipped for the newest.
//
// A terminal that does not answer (a pipe, a program reading a door's
// output) is found out by the first question, asked before the first
// screen: the first screen goes at once, the next once the answer is back;
// with no answer within kProbeTime nothing more is asked, and the screens go
// whenever the link takes them.

#include <chrono>
#include <optional>
#include <string>

namespace vel3::frontends {

class LinkPacing {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kProbeTime{1000};
  static constexpr const char* kQuestion = "\x1b[6n";

  // Appends the first question, once, before the first screen.
  void ask_first(std::string& out, Clock::time_point now);
  // A screen's output is in `out`: appends the question that follows it.
  void screen_written(std::string& out);
  // `count` answers came.
  void answered(int count);
  // Whether a screen may go now; false while the last one is on its way to
  // a terminal that answers.
  bool may_send(Clock::time_point now);
  // Answers are still due from a terminal that answers: after the program
  // they would land in the shell.
  bool answers_due() const;
  // While the first question is awaited: when it is given up on.
  std::optional<Clock::time_point> probe_end() const;

 private:
  enum class Terminal { kNotAsked, kAsked, kAnswers, kSilent };

  void give_up_when_due(Clock::time_point now);

  Terminal terminal_ = Terminal::kNotAsked;
  Clock::time_point asked_{};
  int unanswered_ = 0;
  int screens_while_asked_ = 0;
};

}  // namespace vel3::frontends
