#include "frontends/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace vel3::frontends {
namespace {

// Everything here is read by signal handlers, which may use only
// async-signal-safe calls (write, read, tcsetattr, dup2, sigaction, raise).

// Output of the process kept aside while the session runs.
struct KeptOutput {
  int target_fd = -1;  // 1 or 2
  int saved_fd = -1;   // the terminal, while target_fd points at the file
  int file_fd = -1;
};

struct SessionState {
  int input_fd = -1;
  int output_fd = -1;
  termios saved{};
  termios raw{};
  std::array<char, 256> leave{};
  std::size_t leave_length = 0;
  std::array<KeptOutput, 2> kept{};
  volatile sig_atomic_t open = 0;
  // A door has no terminal modes: "raw mode" is then only the picture's
  // being painted, which the leave sequence ends.
  bool door = false;
  volatile sig_atomic_t in_raw_mode = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  // Set by the first SIGINT for good; a second one ends the process.
  volatile sig_atomic_t interrupted_once = 0;
  volatile sig_atomic_t interrupt_pending = 0;
  // The write end of a pipe that a handler writes a byte to, so that a wait
  // for input wakes up for the signal however close it came to the wait.
  int wake_write_fd = -1;
  int wake_read_fd = -1;
};

SessionState g_session;

constexpr char kCancel[] = "\x18";

// Every signal whose default action ends the process, but SIGINT (handled on
// its own) and SIGKILL and SIGSTOP, which cannot be caught.
constexpr std::array kEndingSignals = {SIGTERM, SIGHUP,  SIGQUIT,   SIGSEGV, SIGABRT, SIGBUS,
                                       SIGFPE,  SIGILL,  SIGPIPE,   SIGXFSZ, SIGXCPU, SIGUSR1,
                                       SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGTRAP, SIGSYS};
constexpr std::array kOtherSignals = {SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
std::array<struct sigaction, kEndingSignals.size() + kOtherSignals.size()> g_previous_actions{};

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void LeaveRawMode() {
  if (g_session.in_raw_mode == 0)
    return;
  g_session.in_raw_mode = 0;
  // A signal may come in the middle of an escape sequence or a character
  // being written: CAN ends whatever the terminal has begun to read.
  WriteAll(g_session.output_fd, kCancel, 1);
  WriteAll(g_session.output_fd, g_session.leave.data(), g_session.leave_length);
  if (!g_session.door)
    tcsetattr(g_session.input_fd, TCSADRAIN, &g_session.saved);
}

void EnterRawMode() {
  if (!g_session.door)
    tcsetattr(g_session.input_fd, TCSADRAIN, &g_session.raw);
  g_session.in_raw_mode = 1;
}

bool IsSocket(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

// The terminal, or the pipe, `fd` writes to, opened again for writes that
// do not wait; -1 where it cannot be.
int OpenUnwaiting(int fd) {
  const char* terminal = isatty(fd) != 0 ? ttyname(fd) : nullptr;
  const std::string path =
      terminal != nullptr ? std::string(terminal) : "/proc/self/fd/" + std::to_string(fd);
  return open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

bool WaitUntilWritable(int fd) {
  pollfd writable{fd, POLLOUT, 0};
  for (;;) {
    const int ready = poll(&writable, 1, -1);
    if (ready > 0)
      return (writable.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
    if (ready < 0 && errno != EINTR)
      return false;
  }
}

bool IsSocketOrPipe(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && (S_ISSOCK(status.st_mode) || S_ISFIFO(status.st_mode));
}

bool SameFile(int a, int b) {
  struct stat a_status {};
  struct stat b_status {};
  return fstat(a, &a_status) == 0 && fstat(b, &b_status) == 0 &&
         a_status.st_dev == b_status.st_dev && a_status.st_ino == b_status.st_ino;
}

// Keeps what the process writes to `target_fd` aside when it would land in
// the picture: a terminal, or the door's connection.
void KeepOutputAside(KeptOutput& kept, int target_fd) {
  if (isatty(target_fd) == 0 && !(g_session.door && SameFile(target_fd, g_session.output_fd)))
    return;
  const char* folder = std::getenv("TMPDIR");
  std::string pattern =
      std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/vel3-output-XXXXXX";
  const int file_fd = mkstemp(pattern.data());
  if (file_fd < 0)
    return;
  unlink(pattern.c_str());
  const int saved_fd = dup(target_fd);
  if (saved_fd < 0 || dup2(file_fd, target_fd) < 0) {
    if (saved_fd >= 0)
      close(saved_fd);
    close(file_fd);
    return;
  }
  kept = {target_fd, saved_fd, file_fd};
}

void WriteOutputKeptAside(KeptOutput& kept) {
  if (kept.saved_fd < 0)
    return;
  dup2(kept.saved_fd, kept.target_fd);
  close(kept.saved_fd);
  kept.saved_fd = -1;
  lseek(kept.file_fd, 0, SEEK_SET);
  char buffer[512];
  for (;;) {
    const ssize_t count = ::read(kept.file_fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      break;
    WriteAll(kept.target_fd, buffer, static_cast<std::size_t>(count));
  }
  close(kept.file_fd);
  kept.file_fd = -1;
}

void GiveTerminalBack() {
  LeaveRawMode();
  for (KeptOutput& kept : g_session.kept)
    WriteOutputKeptAside(kept);
}

void SetAction(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

void WakeUp() {
  const char byte = 0;
  // The pipe does not block: a full pipe has woken the wait already.
  [[maybe_unused]] const ssize_t written = ::write(g_session.wake_write_fd, &byte, 1);
}

// The action the signal had when the session began.
const struct sigaction* PreviousActionOf(int signal_number) {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal_number)
      return &g_previous_actions[i];
  }
  for (std::size_t i = 0; i < kOtherSignals.size(); ++i) {
    if (kOtherSignals[i] == signal_number)
      return &g_previous_actions[kEndingSignals.size() + i];
  }
  return nullptr;
}

void OnEndingSignal(int signal_number) {
  GiveTerminalBack();
  g_session.open = 0;
  // The action it had before: its default, or what the program does first
  // (removing its temporary files).
  const struct sigaction* previous = PreviousActionOf(signal_number);
  if (previous != nullptr && previous->sa_handler != OnEndingSignal)
    sigaction(signal_number, previous, nullptr);
  else
    SetAction(signal_number, SIG_DFL, nullptr);
  // Delivered by that action as soon as this handler returns; a fault
  // re-raises itself anyway when the instruction runs again.
  raise(signal_number);
}

void OnInterrupt(int signal_number) {
  if (g_session.interrupted_once != 0) {
    OnEndingSignal(signal_number);
    return;
  }
  g_session.interrupted_once = 1;
  g_session.interrupt_pending = 1;
  WakeUp();
}

// Reads a flag that a handler sets, and clears it.
bool TakeFlag(volatile sig_atomic_t& flag) {
  if (flag == 0)
    return false;
  flag = 0;
  return true;
}

void OnStop(int) {
  const int saved_errno = errno;
  LeaveRawMode();
  SetAction(SIGTSTP, SIG_DFL, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued; or not stopped at all, as when no shell is left to continue
  // the process (an orphaned process group ignores the stop).
  SetAction(SIGTSTP, OnStop, nullptr);
  if (g_session.in_raw_mode == 0) {
    EnterRawMode();
    g_session.resumed = 1;
    WakeUp();
  }
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  if (g_session.open != 0) {
    // The shell may have changed the modes while the process was stopped.
    EnterRawMode();
    g_session.resumed = 1;
    WakeUp();
  }
  errno = saved_errno;
}

void OnResize(int) {
  const int saved_errno = errno;
  g_session.resized = 1;
  WakeUp();
  errno = saved_errno;
}

// The signals a program may end its run by in its own way: a handler it has
// for them stays, and then it gives the terminal back itself (end()).
bool EndsARun(int signal_number) {
  return signal_number == SIGTERM || signal_number == SIGHUP || signal_number == SIGINT;
}

void InstallHandlers() {
  std::size_t i = 0;
  for (int signal_number : kEndingSignals) {
    struct sigaction& previous = g_previous_actions[i++];
    sigaction(signal_number, nullptr, &previous);
    // A signal the process was started with ignored (SIGHUP under nohup) or
    // that the program ignores to see the failing call instead (SIGPIPE as
    // EPIPE) ends nothing, and stays ignored.
    if (previous.sa_handler == SIG_IGN)
      continue;
    if (EndsARun(signal_number) && previous.sa_handler != SIG_DFL)
      continue;
    SetAction(signal_number, OnEndingSignal, nullptr);
  }
  struct sigaction& previous_interrupt = g_previous_actions[i++];
  sigaction(SIGINT, nullptr, &previous_interrupt);
  if (previous_interrupt.sa_handler == SIG_DFL)
    SetAction(SIGINT, OnInterrupt, nullptr);
  // A door has no job control and no size to change.
  if (g_session.door)
    return;
  SetAction(SIGTSTP, OnStop, &g_previous_actions[i++]);
  SetAction(SIGCONT, OnContinue, &g_previous_actions[i++]);
  SetAction(SIGWINCH, OnResize, &g_previous_actions[i++]);
}

void RemoveHandlers() {
  std::size_t i = 0;
  for (int signal_number : kEndingSignals)
    sigaction(signal_number, &g_previous_actions[i++], nullptr);
  for (int signal_number : kOtherSignals) {
    if (g_session.door && signal_number != SIGINT)
      break;
    sigaction(signal_number, &g_previous_actions[i++], nullptr);
  }
}

termios RawModeOf(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // Signals stay on for the suspend key alone: Ctrl+C and Ctrl+\ arrive as
  // bytes, and Ctrl+C is the reader's Ctrl-Break.
  raw.c_lflag |= ISIG;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

TerminalSession::TerminalSession(int input_fd, int output_fd, std::optional<TerminalSize> door_size)
    : input_fd_(input_fd) {
  if (g_session.open != 0)
    throw TerminalUnavailable("the terminal is in use already");
  termios saved{};
  const bool door = isatty(input_fd) == 0;
  if (door && !(door_size && IsSocketOrPipe(input_fd)))
    throw TerminalUnavailable(door_size ? "standard input is not a terminal, a socket or a pipe"
                                        : "standard input and output are not a terminal");
  if (!door && (isatty(output_fd) == 0 || tcgetattr(input_fd, &saved) != 0))
    throw TerminalUnavailable("standard input is a terminal but standard output is not");
  if (door)
    door_size_ = door_size;
  output_fd_ = dup(output_fd);
  if (output_fd_ < 0)
    throw TerminalUnavailable(std::string("cannot use the terminal: ") + std::strerror(errno));
  socket_ = IsSocket(output_fd_);
  if (!socket_)
    unwaiting_fd_ = OpenUnwaiting(output_fd_);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  g_session = SessionState{};
  g_session.input_fd = input_fd;
  g_session.output_fd = output_fd_;
  g_session.door = door;
  g_session.saved = saved;
  g_session.raw = RawModeOf(saved);
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(output_fd_);
    throw TerminalUnavailable(std::string("cannot wait for the terminal: ") + std::strerror(errno));
  }
  g_session.wake_read_fd = wake[0];
  g_session.wake_write_fd = wake[1];
  KeepOutputAside(g_session.kept[0], STDOUT_FILENO);
  KeepOutputAside(g_session.kept[1], STDERR_FILENO);
  g_session.open = 1;
  InstallHandlers();
  EnterRawMode();
}

TerminalSession::~TerminalSession() {
  end();
}

void TerminalSession::write(std::string_view bytes) {
  while (!send_unsent()) {
    if (!WaitUntilWritable(output_fd()))
      unsent_.clear();
  }
  WriteAll(output_fd_, bytes.data(), bytes.size());
}

bool TerminalSession::write_without_waiting(std::string_view bytes) {
  if (!socket_ && unwaiting_fd_ < 0) {
    write(bytes);
    return true;
  }
  unsent_ += bytes;
  return send_unsent();
}

bool TerminalSession::send_unsent() {
  std::size_t sent = 0;
  while (sent < unsent_.size()) {
    const char* bytes = unsent_.data() + sent;
    const std::size_t length = unsent_.size() - sent;
    const ssize_t written = socket_ ? ::send(output_fd_, bytes, length, MSG_DONTWAIT | MSG_NOSIGNAL)
                                    : ::write(unwaiting_fd_, bytes, length);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      // The terminal is gone: nothing is left to send to.
      sent = unsent_.size();
    }
  }
  unsent_.erase(0, sent);
  return unsent_.empty();
}

int TerminalSession::output_fd() const {
  return unwaiting_fd_ >= 0 ? unwaiting_fd_ : output_fd_;
}

TerminalSize TerminalSession::size() const {
  if (door_size_)
    return *door_size_;
  winsize size{};
  if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0)
    return {};
  return {size.ws_col, size.ws_row};
}

void TerminalSession::set_leave_sequence(std::string_view bytes) {
  const std::size_t length = std::min(bytes.size(), g_session.leave.size());
  // A handler that runs meanwhile sees either length, never bytes beyond it.
  g_session.leave_length = 0;
  std::memcpy(g_session.leave.data(), bytes.data(), length);
  g_session.leave_length = length;
}

bool TerminalSession::take_resized() {
  return TakeFlag(g_session.resized);
}

bool TerminalSession::take_resumed() {
  return TakeFlag(g_session.resumed);
}

bool TerminalSession::take_interrupted() {
  return TakeFlag(g_session.interrupt_pending);
}

void TerminalSession::wake() {
  WakeUp();
}

void TerminalSession::give_back_now() {
  GiveTerminalBack();
}

void TerminalSession::end() {
  if (ended_)
    return;
  ended_ = true;
  // What was kept for a slow link goes first, so that the terminal is given
  // back after whole sequences.
  write({});
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  GiveTerminalBack();
  g_session.open = 0;
  RemoveHandlers();
  close(g_session.wake_read_fd);
  close(g_session.wake_write_fd);
  g_session.wake_read_fd = -1;
  g_session.wake_write_fd = -1;
  if (unwaiting_fd_ >= 0)
    close(unwaiting_fd_);
  close(output_fd_);
}

int TerminalSession::wake_fd() const {
  return g_session.wake_read_fd;
}

void TerminalSession::take_wake_ups() {
  char bytes[64];
  while (::read(g_session.wake_read_fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace vel3::frontends
