/*
 * Carries a load run from the front end to the final checks. The machine calls synchronize and
 * wait_for_key; both first sample the heap, then let the derived class type its due keys through
 * press, which keeps the key counts. RunMagazine runs the program to its end, and
 * CheckBufferAndHeap then judges what the front end gathered.
 */
#include "load_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "heap_meter.h"
#include "machine/vga.h"
#include "platform/program.h"
#include "resources/pictures.h"
#include "resources/screen_image.h"
#include "shell/main_routine.h"

namespace vel3::load_tests {

LoadFrontEnd::LoadFrontEnd() {
  // Room for a few hours of samples, so that keeping them allocates nothing.
  heap_samples_.reserve(512);
}

void LoadFrontEnd::synchronize(machine::MachineTime now, machine::Keyboard& keyboard) {
  sample_heap(now);
  type_due_keys(now, keyboard);
}

machine::MachineTime LoadFrontEnd::wait_for_key(machine::MachineTime now,
                                                machine::Keyboard& keyboard,
                                                machine::KeyWait wait) {
  sample_heap(now);
  type_due_keys(now, keyboard);
  if (!keyboard.empty())
    return now;
  // A key test that finds none lets the source type too, as a blocking read
  // does; only the blocking read waits for a later key.
  const machine::MachineTime next = next_key(now, keyboard);
  // The clock must not run backwards, so a moment already past is raised to now.
  return wait == machine::KeyWait::kTest ? now : std::max(now, next);
}

void LoadFrontEnd::press(machine::Keyboard& keyboard, machine::KeyStroke key) {
  // Taken before the push, because the check below needs the size the key met.
  const int waiting = keyboard.size();
  const bool taken = keyboard.push(key);
  ++pushed_;
  if (!taken)
    ++dropped_;
  // A key should be taken exactly when there was room. With 14 waiting, taken is true and full is
  // false; with 15 it is the other way round. Equal values mean a fault.
  if (taken == (waiting == machine::Keyboard::kCapacity))
    misbehaved_ = true;
  most_waiting_ = std::max(most_waiting_, keyboard.size());
}

void LoadFrontEnd::sample_heap(machine::MachineTime now) {
  // Sampling stops at the reserved capacity, since a growing vector would add its own bytes to the
  // heap being measured.
  if (now < next_sample_ || heap_samples_.size() == heap_samples_.capacity())
    return;
  heap_samples_.push_back(LiveHeapBytes());
  // Counted from this call, not from the last due moment: a sample taken at 61 s puts the next at
  // 121 s.
  next_sample_ = now + kMinute;
}

LoadOutcome RunMagazine(machine::Machine& machine) {
  std::ostringstream out;
  std::ostringstream err;
  LoadOutcome outcome;
  outcome.exit_code = platform::RunProgram(machine, shell::MainRoutine, out, err);
  outcome.out = out.str();
  const auto cells = machine.vga().visible_cells();
  outcome.shows_farewell = std::equal(cells.begin(), cells.end(),
                                      resources::FirstTextPage(resources::ExitScreen).data());
  return outcome;
}

void CheckBufferAndHeap(const LoadFrontEnd& front_end, std::size_t least_minutes) {
  EXPECT_LE(front_end.most_keys_waiting(), machine::Keyboard::kCapacity);
  EXPECT_FALSE(front_end.buffer_misbehaved());
  const std::vector<std::int64_t>& heap = front_end.heap_samples();
  ASSERT_GE(heap.size(), least_minutes);
  // The first sample is skipped as start-up, so least_minutes must be at least 2 for the range to
  // hold a sample.
  const auto [least, most] = std::minmax_element(heap.begin() + 1, heap.end());
  EXPECT_LE(*most - *least, 64 * 1024) << "live heap bytes from " << *least << " to " << *most;

  ::testing::Test::RecordProperty("keys_pushed", std::to_string(front_end.keys_pushed()));
  ::testing::Test::RecordProperty("keys_dropped", std::to_string(front_end.keys_dropped()));
  ::testing::Test::RecordProperty("live_heap_bytes", std::to_string(heap.back()));
  ::testing::Test::RecordProperty("live_heap_spread_bytes", std::to_string(*most - *least));
  ::testing::Test::RecordProperty("resident_bytes", std::to_string(ResidentBytes()));
}

machine::MachineOptions IssueMachineOptions() {
  machine::MachineOptions options;
  options.current_directory = VEL3_ISSUE_FOLDER;
  return options;
}

machine::KeyStroke Extended(std::uint8_t scan_code) {
  return machine::KeyStroke{scan_code, 0};
}

machine::KeyStroke Plain(std::uint8_t scan_code, std::uint8_t character) {
  return machine::KeyStroke{scan_code, character};
}

}  // namespace vel3::load_tests
