// A flood of keys, two thousand a second of machine time for a minute, in
// every state of the magazine: the title, the menu, the help screen, a
// section's list and the viewer. The keyboard buffer behaves as the BIOS
// buffer does (never more than 15 keys waiting, every key past them
// dropped), the heap stays flat, and Esc afterwards ends the magazine
// normally on the farewell screen.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "load_run.h"

namespace vel3::load_tests {
namespace {

constexpr machine::MachineTime kFloodPeriod = kMillisecond / 2;

// One step of the reading: a key typed when the program waits for one with
// the buffer empty, or a flood of one key for a while.
struct Step {
  machine::KeyStroke key;
  machine::MachineTime flood_for = 0;
};

class FloodFrontEnd final : public LoadFrontEnd {
 public:
  explicit FloodFrontEnd(std::vector<Step> steps) : steps_(std::move(steps)) {}

  bool done() const { return next_ == steps_.size(); }

 protected:
  void type_due_keys(machine::MachineTime now, machine::Keyboard& keyboard) override {
    while (!done() && steps_[next_].flood_for > 0) {
      if (!flooding_) {
        flooding_ = true;
        next_press_ = now;
        flood_end_ = now + steps_[next_].flood_for;
      }
      for (; next_press_ <= now && next_press_ < flood_end_; next_press_ += kFloodPeriod)
        press(keyboard, steps_[next_].key);
      if (next_press_ < flood_end_)
        return;
      flooding_ = false;
      ++next_;
    }
  }

  machine::MachineTime next_key(machine::MachineTime now, machine::Keyboard& keyboard) override {
    if (done())
      return now + kMinute;
    if (flooding_)
      return next_press_;
    press(keyboard, steps_[next_++].key);
    return now;
  }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool flooding_ = false;
  machine::MachineTime next_press_ = 0;
  machine::MachineTime flood_end_ = 0;
};

TEST(KeyFlood, EveryStateTakesAFloodAndTheMagazineStillEndsNormally) {
  const machine::KeyStroke space = Plain(0x39, ' ');
  const machine::KeyStroke letter = Plain(0x2D, 'x');
  const machine::KeyStroke capital_p = Plain(0x19, 'P');  // moves the viewer like Down
  const machine::KeyStroke enter = Plain(0x1C, 13);
  const machine::KeyStroke esc = Plain(0x01, 27);
  const machine::KeyStroke f1 = Extended(0x3B);
  const machine::KeyStroke down = Extended(0x50);
  const std::vector<Step> steps = {
      // The title ends at the first key; the rest floods its way out and
      // the menu, which takes no notice of a space.
      {space, kMinute},
      {letter, kMinute},
      // The help screen ends at the first key too; the flood meets its
      // fades and the wipe back to the menu.
      {f1},
      {letter, kMinute},
      // The first section's list, moving down and down.
      {enter},
      {down, kMinute},
      // Its entry in the viewer, page loads all the way.
      {enter},
      {capital_p, kMinute},
      {esc},
      {esc},
      {esc},
  };
  FloodFrontEnd front_end(steps);
  machine::Machine machine(front_end, IssueMachineOptions());

  const LoadOutcome outcome = RunMagazine(machine);

  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(outcome.shows_farewell);
  EXPECT_TRUE(front_end.done());
  EXPECT_GE(machine.now(), 5 * kMinute);

  CheckBufferAndHeap(front_end, 5);
  EXPECT_EQ(front_end.most_keys_waiting(), machine::Keyboard::kCapacity);
  EXPECT_GT(front_end.keys_dropped(), 0);
}

}  // namespace
}  // namespace vel3::load_tests
