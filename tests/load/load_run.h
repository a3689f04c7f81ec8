#pragma once

// A front end for load runs and the run itself: keys are pushed into the
// keyboard buffer the way a keyboard interrupt pushes them (a full buffer
// drops the key), the buffer and the heap are watched while the magazine
// runs on the virtual clock, and the run ends however the magazine ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace vel3::load_tests {

inline constexpr machine::MachineTime kMillisecond = 1'000'000;
inline constexpr machine::MachineTime kSecond = 1000 * kMillisecond;
inline constexpr machine::MachineTime kMinute = 60 * kSecond;

class LoadFrontEnd : public machine::FrontEnd {
 public:
  LoadFrontEnd();

  void present(const machine::PresentedFrame&) override {}
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override;
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override;

  // What the keyboard saw.
  std::int64_t keys_pushed() const { return pushed_; }
  std::int64_t keys_dropped() const { return dropped_; }
  int most_keys_waiting() const { return most_waiting_; }
  // A full buffer that took a key, or a dropped key while the buffer had room.
  bool buffer_misbehaved() const { return misbehaved_; }
  // The heap's live bytes, once a minute of machine time.
  const std::vector<std::int64_t>& heap_samples() const { return heap_samples_; }

 protected:
  // Pushes every key due by `now`.
  virtual void type_due_keys(machine::MachineTime now, machine::Keyboard& keyboard) = 0;
  // The program waits for a key, or tests for one, with an empty buffer:
  // types a key at once, or gives the moment the next one comes.
  virtual machine::MachineTime next_key(machine::MachineTime now, machine::Keyboard& keyboard) = 0;

  // What the keyboard interrupt does with a key press.
  void press(machine::Keyboard& keyboard, machine::KeyStroke key);

 private:
  void sample_heap(machine::MachineTime now);

  std::int64_t pushed_ = 0;
  std::int64_t dropped_ = 0;
  int most_waiting_ = 0;
  bool misbehaved_ = false;
  machine::MachineTime next_sample_ = 0;
  std::vector<std::int64_t> heap_samples_;
};

struct LoadOutcome {
  int exit_code = -1;
  std::string out;
  bool shows_farewell = false;
};

// Runs the magazine once on machine, whose DOS current directory is the
// bundled issue (see IssueMachineOptions).
LoadOutcome RunMagazine(machine::Machine& machine);
machine::MachineOptions IssueMachineOptions();

// What holds after every load run: never more than 15 keys waiting and every
// key past them dropped, and past the first minute (the run's own start-up)
// a heap as large at every minute as at the others, within 64 KiB. The
// figures go to the test's record.
void CheckBufferAndHeap(const LoadFrontEnd& front_end, std::size_t least_minutes);

// Keys of a PC keyboard: an extended key and a plain one.
machine::KeyStroke Extended(std::uint8_t scan_code);
machine::KeyStroke Plain(std::uint8_t scan_code, std::uint8_t character);

}  // namespace vel3::load_tests
