/*
 * Lets a signal end a headless run through its normal finish instead of killing it midway. The
 * handler only records the signal's number; the next call the machine makes through
 * SignalCheckedFrontEnd throws it as EndingSignal. RunVel3 then writes the outputs and calls
 * EndBySignal, so the process still dies of that signal.
 */
#include "app/ending_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "machine/run_stopped.h"

namespace vel3::app {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

volatile sig_atomic_t g_ending_signal = 0;
std::array<struct sigaction, kEndingSignals.size()> g_previous_actions{};

void OnEndingSignal(int signal_number) {
  g_ending_signal = signal_number;
}

void ThrowIfEnding() {
  if (const int signal_number = g_ending_signal; signal_number != 0)
    throw machine::EndingSignal(signal_number);
}

}  // namespace

// A write to a closed pipe or past the file-size limit then fails with an error the writer can
// report, instead of ending the process.
void IgnoreOutputSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

EndingSignalWatch::EndingSignalWatch() {
  // Cleared before the handlers go in, so a signal that arrives during the loop is kept.
  g_ending_signal = 0;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &action, &g_previous_actions[i]);
}

EndingSignalWatch::~EndingSignalWatch() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &g_previous_actions[i], nullptr);
}

// The watch's handler may still be installed, so the default action is restored first. A blocked
// signal would only stay pending, hence the unblocking before the raise.
void EndBySignal(int signal_number) {
  ::signal(signal_number, SIG_DFL);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(signal_number);
  // Not reached: the default action of every ending signal ends the process.
  std::_Exit(128 + signal_number);
}

void SignalCheckedFrontEnd::present(const machine::PresentedFrame& frame) {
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
