/*
 * Turns the ending signals into an orderly end of the run, with a forced end behind it. The
 * handler records the signal and writes a byte to a pipe; the watch's thread wakes on it, calls
 * the registered functions and starts a deadline, while SignalCheckedFrontEnd sees the same global
 * and throws. If the watch is destroyed before the deadline, its thread just returns; otherwise
 * that thread ends the process. The handler can reach only globals, which is why one watch may
 * live at a time.
 */
#include "app/ending_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "machine/run_stopped.h"
#include "output/temporary_files.h"

namespace vel3::app {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// What the handler writes into the watch's pipe, and what its destructor does.
constexpr char kSignalled = 's';
constexpr char kQuit = 'q';

volatile sig_atomic_t g_ending_signal = 0;
std::array<struct sigaction, kEndingSignals.size()> g_previous_actions{};
// The watch's pipe: the handler writes, the watch's thread reads.
int g_pipe_read = -1;
int g_pipe_write = -1;

// Runs on whichever thread the signal interrupts, so it does only async-signal-safe work and puts
// back errno, which write() may have changed.
void OnEndingSignal(int signal_number) {
  const int saved_errno = errno;
  // The first signal stays: SIGTERM followed by SIGINT still ends the process by SIGTERM.
  if (g_ending_signal == 0)
    g_ending_signal = signal_number;
  const char byte = kSignalled;
  [[maybe_unused]] const ssize_t written = ::write(g_pipe_write, &byte, 1);
  errno = saved_errno;
}

void ThrowIfEnding() {
  if (const int signal_number = g_ending_signal; signal_number != 0)
    throw machine::EndingSignal(signal_number);
}

// The next byte of the pipe, or 0 when `timeout` (none: no end) passed.
char ReadPipe(std::optional<std::chrono::milliseconds> timeout) {
  pollfd watched{g_pipe_read, POLLIN, 0};
  const int ready = ::poll(&watched, 1, timeout ? static_cast<int>(timeout->count()) : -1);
  // A poll() cut short by a signal counts as a signal byte, so watch() checks g_ending_signal as
  // well as the byte.
  if (ready <= 0)
    return ready < 0 && errno == EINTR ? kSignalled : 0;
  char byte = 0;
  return ::read(g_pipe_read, &byte, 1) == 1 ? byte : 0;
}

}  // namespace

void IgnoreOutputSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

EndingSignalWatch::EndingSignalWatch() {
  g_ending_signal = 0;
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    g_pipe_read = ends[0];
    g_pipe_write = ends[1];
  }
  // Only the handler's writes must not block; the thread waits in poll().
  ::fcntl(g_pipe_read, F_SETFL, 0);
  // The handler goes in only after the pipe is made, and a signal that comes before the thread
  // starts waits in the pipe as a byte.
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &action, &g_previous_actions[i]);
  thread_ = std::thread([this] { watch(); });
}

EndingSignalWatch::~EndingSignalWatch() {
  const char byte = kQuit;
  [[maybe_unused]] const ssize_t written = ::write(g_pipe_write, &byte, 1);
  // The thread is joined before the pipe it polls is closed, and the previous actions come back
  // before that too, so that a later signal does not run a handler whose descriptor is gone.
  thread_.join();
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &g_previous_actions[i], nullptr);
  ::close(g_pipe_read);
  ::close(g_pipe_write);
  g_pipe_read = g_pipe_write = -1;
}

void EndingSignalWatch::on_signal(std::function<void(std::chrono::steady_clock::time_point)> act) {
  // watch() sets signalled_ and goes through the list under this same lock, so `act` is called
  // either here, on the caller's thread, or there, but not twice. It runs with the lock held and
  // must not register another function.
  std::lock_guard lock(mutex_);
  if (signalled_)
    act(signal_time_);
  on_signal_.push_back(std::move(act));
}

int EndingSignalWatch::signal_number() const {
  return g_ending_signal;
}

void EndingSignalWatch::on_forced_end(std::function<void()> act) {
  std::lock_guard lock(mutex_);
  on_forced_end_.push_back(std::move(act));
}

void EndingSignalWatch::watch() {
  // Until the first signal, or the end of the watch.
  for (;;) {
    const char byte = ReadPipe(std::nullopt);
    if (byte == kQuit)
      return;
    if (byte == kSignalled && g_ending_signal != 0)
      break;
  }
  const auto signalled = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
    signal_time_ = signalled;
    for (const auto& act : on_signal_)
      act(signalled);
  }
  // The run has until then to end by itself.
  const auto deadline = signalled + kEndAfter;
  for (;;) {
    // Rounded up, so 0.4 ms left waits 1 ms instead of counting as none. A further signal only
    // cuts this wait short: one at 300 ms leaves 450 ms, as the deadline does not move.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    if (ReadPipe(left) == kQuit)
      return;
  }
  {
    std::lock_guard lock(mutex_);
    for (const auto& act : on_forced_end_)
      act();
  }
  // The signal's default action runs no destructors, so the temporary files have to go before it.
  output::RemoveListedTemporaries();
  EndBySignal(g_ending_signal);
}

void EndBySignal(int signal_number) {
  ::signal(signal_number, SIG_DFL);
  // If the signal were blocked, raise() would leave it pending and the process would not end by
  // it.
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(signal_number);
  // Not reached: the default action of every ending signal ends the process.
  std::_Exit(128 + signal_number);
}

void SignalCheckedFrontEnd::present(const machine::PresentedFrame& frame) {
  // The handler cannot throw, so the signal becomes an exception here, on the thread that runs the
  // machine, before the frame is handed on.
  ThrowIfEnding();
  front_end_.present(frame);
}

void SignalCheckedFrontEnd::synchronize(machine::MachineTime now, machine::Keyboard& keyboard) {
  ThrowIfEnding();
  front_end_.synchronize(now, keyboard);
}

machine::MachineTime SignalCheckedFrontEnd::wait_for_key(machine::MachineTime now,
                                                         machine::Keyboard& keyboard,
                                                         machine::KeyWait wait) {
  ThrowIfEnding();
  return front_end_.wait_for_key(now, keyboard, wait);
}

}  // namespace vel3::app
