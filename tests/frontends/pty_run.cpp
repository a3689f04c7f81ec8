/*
 * Puts a program on a pseudo-terminal and works that terminal from the test's side. The start
 * routine forks a session leader, which forks the program, moves it to the foreground and then
 * lets it go; the leader sends the program's pid and later its wait status through one pipe, while
 * the program has another for its own reports. A reader thread gathers the output under a mutex
 * and answers cursor questions, and the waiting calls poll that output or the terminal's state.
 * Waiting for the end must read the status first, then stop the reader, then drain what is left.
 */
#include "pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminal_front_end.h"
#include "machine/machine.h"

namespace vel3::frontends::testing {
namespace {

constexpr auto kPatience = std::chrono::seconds(10);

// Carries on after short writes and interrupted calls; any other failure ends it silently, so
// callers learn nothing of lost bytes.
void WriteAll(int fd, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const char*>(data);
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

// False on an error or when the writers close before `length` bytes came; `data` may then be
// partly filled.
bool ReadAll(int fd, void* data, std::size_t length) {
  auto* bytes = static_cast<char*>(data);
  while (length > 0) {
    const ssize_t count = ::read(fd, bytes, length);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return false;
    bytes += count;
    length -= static_cast<std::size_t>(count);
  }
  return true;
}

// Checks every 5 ms, and at least once whatever the patience. `ready` runs on the calling thread.
template <typename Ready>
bool WaitUntil(Ready ready, std::chrono::seconds patience = kPatience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > give_up)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void Apply(const PtyRun::Environment& environment) {
  for (const auto& [name, value] : environment) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

// The program's process: the terminal front end on the pseudo-terminal.
[[noreturn]] void RunProgram(const PtyRun::Program& program, const PtyRun::Environment& environment,
                             int report_fd) {
  int code = 70;
  try {
    // Must precede the front end, whose colours are chosen from the environment.
    Apply(environment);
    TerminalFrontEnd front_end(ColoursOfTerminal().kind);
    machine::Machine machine(front_end, {});
    front_end.watch(machine.vga());
    code = program(machine, report_fd);
    front_end.finish();
  } catch (const std::exception&) {
    code = 70;
  }
  // Leaves without the exit handlers and buffered output that fork copied from the test runner.
  // The machine and front end are already destroyed, as they live inside the try block.
  _exit(code);
}

}  // namespace

PtyRun::PtyRun(int columns, int rows, Program program, Environment environment) {
  // Capturing by reference is enough: the fork happens before start() returns, and the child has
  // its own copy of both objects.
  start(columns, rows,
        [&program, &environment](int report_fd) { RunProgram(program, environment, report_fd); });
}

PtyRun::PtyRun(int columns, int rows, std::vector<std::string> command,
               std::vector<std::string> unset) {
  start(columns, rows, [&command, &unset](int) {
    for (const std::string& name : unset)
      unsetenv(name.c_str());
    std::vector<char*> arguments;
    for (std::string& argument : command)
      arguments.push_back(argument.data());
    // execv needs the null at the end. It searches no PATH, and returns only on failure, which
    // becomes exit code 127.
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
  });
}

void PtyRun::start(int columns, int rows, const std::function<void(int report_fd)>& program_main) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  if (openpty(&master_fd_, &slave_fd_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // Taken before the fork, so no child can have changed the modes yet.
  tcgetattr(slave_fd_, &initial_modes_);
  // `report` runs from program to test, `control` from leader to test, and `go` from leader to
  // program.
  int report[2];
  int control[2];
  int go[2];
  if (pipe(report) != 0 || pipe(control) != 0 || pipe(go) != 0)
    throw std::runtime_error("pipe");

  leader_pid_ = fork();
  if (leader_pid_ == 0) {
    // The session leader: the pseudo-terminal becomes its controlling
    // terminal, and the program runs in the foreground process group.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // Only a session leader without a controlling terminal can acquire one, so this comes before
    // TIOCSCTTY.
    setsid();
    ioctl(slave_fd_, TIOCSCTTY, 0);
    const pid_t program_pid = fork();
    if (program_pid == 0) {
      // The program starts as from a shell: every signal with its default
      // action and none blocked, whatever the test runner was started with
      // (a shell's background job ignores SIGINT and SIGQUIT).
      for (int number = 1; number < NSIG; ++number)
        ::signal(number, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      setpgid(0, 0);
      char ready = 0;
      // Holds the program until it is in the foreground; reading the terminal from a background
      // group would stop it with SIGTTIN.
      ReadAll(go[0], &ready, 1);
      dup2(slave_fd_, STDIN_FILENO);
      dup2(slave_fd_, STDOUT_FILENO);
      dup2(slave_fd_, STDERR_FILENO);
      for (int fd : {master_fd_, slave_fd_, report[0], control[0], control[1], go[0], go[1]}) {
        close(fd);
      }
      program_main(report[1]);
      _exit(127);
    }
    // Done on both sides of the fork, so the group exists before tcsetpgrp names it, whichever
    // process runs first.
    setpgid(program_pid, program_pid);
    ::signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(slave_fd_, program_pid);
    WriteAll(go[1], "g", 1);
    // The pid goes first and the status second; start() and wait() read them in that order.
    WriteAll(control[1], &program_pid, sizeof program_pid);
    int status = 0;
    // Without WUNTRACED this returns only when the program ends, so a program stopped by SIGTSTP
    // is not reported as finished.
    while (waitpid(program_pid, &status, 0) < 0 && errno == EINTR) {
    }
    WriteAll(control[1], &status, sizeof status);
    _exit(0);
  }
  // With the test's own write ends closed, a read sees end of file once the children are gone
  // instead of blocking.
  close(report[1]);
  close(control[1]);
  close(go[0]);
  close(go[1]);
  report_fd_ = report[0];
  control_fd_ = control[0];
  if (!ReadAll(control_fd_, &program_pid_, sizeof program_pid_)) {
    throw std::runtime_error("the program did not start");
  }
  reader_ = std::thread([this] { read_output(); });
}

PtyRun::~PtyRun() {
  if (!status_) {
    kill(program_pid_, SIGKILL);
    wait();
  }
  stop_ = true;
  if (reader_.joinable())
    reader_.join();
  for (int fd : {master_fd_, slave_fd_, report_fd_, control_fd_})
    close(fd);
}

void PtyRun::read_output() {
  constexpr auto kSlowReadInterval = std::chrono::milliseconds(20);
  constexpr std::string_view kCursorQuestion = "\x1b[6n";
  char buffer[4096];
  while (!stop_) {
    const int rate = read_rate_;
    std::size_t most = sizeof buffer;
    if (rate >= 0) {
      std::this_thread::sleep_for(kSlowReadInterval);
      // At 960 bytes a second this gives 960 * 20 / 1000 = 19 bytes a turn. Rates below 50 round
      // down to 0 and read nothing.
      most = static_cast<std::size_t>(rate) * kSlowReadInterval.count() / 1000;
      if (most == 0)
        continue;
    }
    pollfd input{master_fd_, POLLIN, 0};
    if (poll(&input, 1, 20) <= 0 || (input.revents & POLLIN) == 0)
      continue;
    const ssize_t count = ::read(master_fd_, buffer, most);
    if (count <= 0)
      continue;
    const std::lock_guard lock(mutex_);
    output_.append(buffer, static_cast<std::size_t>(count));
    // If 10 bytes end in the question's first 3, the search resumes at 7; when the last byte
    // arrives it is found there, answered, and the position moves to 11, so it is not answered
    // twice. The answer is always row 1, column 1.
    for (std::size_t at = output_.find(kCursorQuestion, questions_looked_at_);
         at != std::string::npos; at = output_.find(kCursorQuestion, questions_looked_at_)) {
      WriteAll(master_fd_, "\x1b[1;1R", 6);
      questions_looked_at_ = at + kCursorQuestion.size();
    }
    // A question cut by the read is looked at again with the rest.
    questions_looked_at_ =
        std::max(questions_looked_at_, output_.size() - std::min<std::size_t>(output_.size(), 3));
  }
}

void PtyRun::read_slowly(int bytes_per_second) {
  read_rate_ = bytes_per_second;
}

void PtyRun::send(std::string_view bytes) {
  WriteAll(master_fd_, bytes.data(), bytes.size());
}

std::size_t PtyRun::send_what_fits(std::string_view bytes) {
  const int flags = fcntl(master_fd_, F_GETFL);
  // The reader shares this descriptor; a read that finds nothing meanwhile fails and is simply
  // tried again.
  fcntl(master_fd_, F_SETFL, flags | O_NONBLOCK);
  const ssize_t written = ::write(master_fd_, bytes.data(), bytes.size());
  fcntl(master_fd_, F_SETFL, flags);
  return written > 0 ? static_cast<std::size_t>(written) : 0;
}

bool PtyRun::send_and_wait_until_read(std::string_view bytes) {
  send(bytes);
  // The terminal's input queue is empty once the program has read it all.
  // (Its count of bytes read would say so too soon: a sanitizer's runtime
  // reads files of its own.)
  return WaitUntil([&] {
    int queued = 0;
    return ioctl(slave_fd_, FIONREAD, &queued) == 0 && queued == 0;
  });
}

std::string PtyRun::output() const {
  const std::lock_guard lock(mutex_);
  return output_;
}

bool PtyRun::wait_for_output(const std::function<bool(const std::string&)>& ready) const {
  // Each check works on a fresh copy, so `ready` runs without the mutex held.
  return WaitUntil([&] { return ready(output()); });
}

bool PtyRun::wait_for_output(const std::function<bool(const std::string&)>& ready,
                             std::chrono::seconds patience) const {
  return WaitUntil([&] { return ready(output()); }, patience);
}

std::optional<std::string> PtyRun::read_report(std::size_t count) const {
  std::string report;
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  // One deadline covers all the bytes. Reading singly leaves anything beyond `count` in the pipe
  // for the next call.
  while (report.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        give_up - std::chrono::steady_clock::now());
    pollfd input{report_fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&input, 1, static_cast<int>(left.count())) <= 0) {
      return std::nullopt;
    }
    char byte = 0;
    if (::read(report_fd_, &byte, 1) != 1)
      return std::nullopt;
    report += byte;
  }
  return report;
}

termios PtyRun::modes() const {
  termios modes{};
  // The test keeps the slave side open, so this still works after the program has ended.
  tcgetattr(slave_fd_, &modes);
  return modes;
}

bool PtyRun::wait_for_modes(const std::function<bool(const termios&)>& ready) const {
  return WaitUntil([&] { return ready(modes()); });
}

void PtyRun::resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // A changed size makes the kernel send SIGWINCH to the foreground group, which is the program's.
  ioctl(master_fd_, TIOCSWINSZ, &size);
}

void PtyRun::signal(int signal_number) const {
  // Reaches the program's process alone, not its whole group as a typed Ctrl+C would.
  kill(program_pid_, signal_number);
}

bool PtyRun::ends_within(std::chrono::milliseconds patience) const {
  if (status_)
    return true;
  // The session leader reports the program's status once it has ended.
  pollfd report{control_fd_, POLLIN, 0};
  // start() has already taken the pid, so readable data here is the status. Nothing is consumed;
  // wait() reads it.
  return poll(&report, 1, static_cast<int>(patience.count())) > 0;
}

int PtyRun::wait() {
  if (!status_) {
    // A program that a lost key left waiting is ended, so that the test
    // fails instead of hanging.
    if (!ends_within(kLongestWait))
      kill(program_pid_, SIGKILL);
    int status = 0;
    // The reader is still running here, so a program blocked on a full terminal can finish
    // writing. -1 means the leader ended without reporting.
    status_ = ReadAll(control_fd_, &status, sizeof status) ? status : -1;
    while (waitpid(leader_pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The program's last output may still be on its way through the
    // pseudo-terminal, and the reader some way behind on a busy machine: the
    // reader stops, and the rest is read here until the terminal has been
    // quiet for a while.
    stop_ = true;
    reader_.join();
    char buffer[4096];
    pollfd input{master_fd_, POLLIN, 0};
    // Reads at full speed whatever rate was set, and ends after 200 ms of silence; cursor
    // questions are no longer answered.
    while (poll(&input, 1, 200) > 0 && (input.revents & POLLIN) != 0) {
      const ssize_t count = ::read(master_fd_, buffer, sizeof buffer);
      if (count <= 0)
        break;
      const std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(count));
    }
  }
  return *status_;
}

bool SameModes(const termios& a, const termios& b) {
  // Line speeds are not compared.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace vel3::frontends::testing
