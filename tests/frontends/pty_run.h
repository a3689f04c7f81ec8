#pragma once

// Runs a program on the terminal front end in a child process whose
// terminal is the slave side of a pseudo-terminal, and plays the terminal
// (and the person at it) from the master side: it sends key bytes, collects
// what the front end draws, answers its questions for the cursor (DSR 6) as
// it reads them, reads the terminal's modes and sends signals.
//
// The program runs in a process group of its own in the foreground of the
// pseudo-terminal's session, below a small session leader, so that job
// control (Ctrl+Z, SIGTSTP) works there as under a shell.

#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vel3::machine {
class Machine;
}

namespace vel3::frontends::testing {

class PtyRun {
 public:
  // Runs on the machine; `report_fd` is a pipe to the test. Its result is
  // the exit code; an exception ends the process with 70.
  using Program = std::function<int(machine::Machine& machine, int report_fd)>;
  // Variables set (or, without a value, unset) in the program's environment.
  using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

  // The front end draws in the colours the environment announces: 24-bit
  // unless `environment` says otherwise.
  PtyRun(int columns, int rows, Program program,
         Environment environment = {{"COLORTERM", "truecolor"}});
  // Runs a command instead, its arguments first the program's path, with
  // the environment less `unset`.
  PtyRun(int columns, int rows, std::vector<std::string> command,
         std::vector<std::string> unset = {});
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Types bytes on the terminal.
  void send(std::string_view bytes);
  // Types as many of the bytes as the terminal takes without waiting, as a
  // key held down or a flood of them does; returns how many it took.
  std::size_t send_what_fits(std::string_view bytes);
  // Types bytes and waits (a few seconds at most) until the program has read
  // them all from the terminal.
  bool send_and_wait_until_read(std::string_view bytes);
  // Everything the program's terminal received so far.
  std::string output() const;
  // From now on the terminal reads what the program writes at most at
  // `bytes_per_second` (0: not at all), as at the end of a slow link.
  void read_slowly(int bytes_per_second);
  // The program's process, as long as it runs.
  pid_t program_pid() const { return program_pid_; }
  // Waits (a few seconds at most) until the output satisfies `ready`.
  bool wait_for_output(const std::function<bool(const std::string&)>& ready) const;
  // The same for a program that takes its time: at most `patience`.
  bool wait_for_output(const std::function<bool(const std::string&)>& ready,
                       std::chrono::seconds patience) const;
  // Reads `count` bytes that the program wrote to `report_fd`; nullopt when
  // they do not come within a few seconds.
  std::optional<std::string> read_report(std::size_t count) const;

  termios modes() const;
  // The modes the terminal had before the program started.
  const termios& initial_modes() const { return initial_modes_; }
  // Waits (a few seconds at most) until the modes satisfy `ready`.
  bool wait_for_modes(const std::function<bool(const termios&)>& ready) const;

  void resize(int columns, int rows);
  void signal(int signal_number) const;
  // Waits for the program to end, at most kLongestWait (then it is killed);
  // returns its wait status, as waitpid gives it.
  int wait();
  static constexpr std::chrono::milliseconds kLongestWait{60'000};
  // Whether the program ends within `patience` (then wait() returns at once).
  bool ends_within(std::chrono::milliseconds patience) const;

 private:
  // Starts the processes; the program's process runs `program_main`.
  void start(int columns, int rows, const std::function<void(int report_fd)>& program_main);
  void read_output();

  int master_fd_ = -1;
  int slave_fd_ = -1;
  int report_fd_ = -1;
  int control_fd_ = -1;
  pid_t leader_pid_ = -1;
  pid_t program_pid_ = -1;
  termios initial_modes_{};
  std::optional<int> status_;
  mutable std::mutex mutex_;
  std::string output_;
  std::atomic<bool> stop_{false};
  // Bytes a second the terminal reads; -1: as fast as they come.
  std::atomic<int> read_rate_{-1};
  // Where the output is looked at for questions next.
  std::size_t questions_looked_at_ = 0;
  std::thread reader_;
};

// Two terminal mode sets agree in everything the front end changes.
bool SameModes(const termios& a, const termios& b);

}  // namespace vel3::frontends::testing
