#pragma once

// The terminal for the length of a run: raw input (no echo, no line editing,
// every key as its bytes, Ctrl+C as byte 03h), output without processing, and
// the terminal given back as it was on every way out:
//
//   - end() or the destructor: the normal end, a runtime error, Ctrl-Break,
//     an exception;
//   - every other signal that ends a process by default (SIGTERM, SIGHUP,
//     SIGQUIT, SIGPIPE, SIGXFSZ, SIGALRM, SIGUSR1, the crash signals, ...):
//     the terminal is given back, then the signal takes its default course;
//     one the process ignored when the session began stays ignored;
//   - SIGINT sent from outside counts as the system's Ctrl-C (take_interrupted)
//     the first time, and ends the process like SIGTERM the second time;
//   - but SIGTERM, SIGHUP and SIGINT are left to a handler the program has
//     for them when the session begins: the program ends its run by them in
//     its own way, and gives the terminal back with end();
//   - Ctrl+Z or SIGTSTP: the terminal is given back while the process is
//     stopped; SIGCONT takes it again and asks for a redraw (take_resumed).
//
// While the session runs, whatever the process writes to standard output or
// standard error (when they are this terminal) is kept aside and written
// after the terminal is given back, so that nothing lands in the picture.
//
// A connection that is not a terminal, as when a board starts the reader as
// a door on a socket or a pipe, can be taken as one of a fixed size: its
// bytes are read and written as they are, nothing is asked of a terminal
// driver (no modes, no size, no job control, no SIGWINCH), and the process's
// standard output and error are kept aside when they are that connection.
// The ending signals and SIGINT are handled as on a terminal.
//
// One session at a time: the signal handlers work on process-wide state.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vel3::frontends {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalSession {
 public:
  // Takes over the terminal that `input_fd` and `output_fd` refer to. When
  // input is a socket or a pipe, takes the connection as a terminal of
  // `door_size`; without one, or on anything else that is not a terminal,
  // throws TerminalUnavailable, as when input is a terminal and output is
  // not.
  TerminalSession(int input_fd, int output_fd, std::optional<TerminalSize> door_size = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int input_fd() const { return input_fd_; }
  // The connection is not a terminal (see above).
  bool is_door() const { return door_size_.has_value(); }
  // Writes everything (after what is still unsent), waiting as long as the
  // terminal takes; gives up quietly when the terminal is gone.
  void write(std::string_view bytes);

  // A slow link: writes what the terminal takes at once and keeps the rest
  // to send when it can take more; returns whether everything was sent.
  // Nothing is kept when the terminal is gone.
  bool write_without_waiting(std::string_view bytes);
  // Sends more of what is kept, without waiting; returns whether all of it
  // is sent now.
  bool send_unsent();
  bool output_unsent() const { return !unsent_.empty(); }
  // Becomes writable when the terminal can take more of what is kept.
  int output_fd() const;
  TerminalSize size() const;

  // What is written to the terminal just before it is given back (at most
  // 255 bytes): the front end keeps it pointing below its picture.
  void set_leave_sequence(std::string_view bytes);

  // Becomes readable when a signal has come that the front end acts on
  // (resize, resume, interrupt); take_wake_ups() empties it.
  int wake_fd() const;
  void take_wake_ups();

  // Whether the signal has come since the last call.
  bool take_resized();
  bool take_resumed();
  bool take_interrupted();
  // Makes wake_fd() readable; from any thread.
  void wake();
  // Gives the terminal back now, from any thread, whatever the session is
  // doing: for a process that must end at once.
  void give_back_now();

  // Gives the terminal back: the leave sequence, the modes it had, and then
  // the output kept aside. Later calls do nothing.
  void end();

 private:
  int input_fd_ = -1;
  int output_fd_ = -1;
  std::optional<TerminalSize> door_size_;
  // The terminal opened again for writes that do not wait (its own open
  // file, so that the modes of the terminal's other users stay as they
  // are); -1 on a socket, which is sent to without waiting as it is, or
  // where it cannot be opened, which makes every write wait.
  int unwaiting_fd_ = -1;
  bool socket_ = false;
  std::string unsent_;
  bool ended_ = false;
};

}  // namespace vel3::frontends
