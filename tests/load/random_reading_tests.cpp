// An hour of machine time of random keys at random moments, on the virtual
// clock. A reading may leave the magazine (Esc on the menu, or its exit
// item); the PC then runs the magazine again, as a reader would start it
// again. Every reading ends normally on the farewell screen, the keyboard
// buffer behaves as the BIOS buffer does, and the heap stays flat.

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "load_run.h"

namespace vel3::load_tests {
namespace {

constexpr machine::MachineTime kReadingTime = 60 * kMinute;

class RandomReader final : public LoadFrontEnd {
 public:
  explicit RandomReader(std::uint32_t seed) : random_(seed) {}

  // After the hour only Esc is typed, when the program waits for a key.
  bool hour_over(machine::MachineTime now) const { return now >= kReadingTime; }

 protected:
  void type_due_keys(machine::MachineTime now, machine::Keyboard& keyboard) override {
    while (!hour_over(now) && next_press_ <= now) {
      press(keyboard, RandomKey());
      // Mostly a person's pace, now and then a burst.
      next_press_ += std::uniform_int_distribution<machine::MachineTime>(
          0, Burst() ? kMillisecond : 400 * kMillisecond)(random_);
    }
  }

  machine::MachineTime next_key(machine::MachineTime now, machine::Keyboard& keyboard) override {
    if (hour_over(now)) {
      press(keyboard, kEsc);
      return now;
    }
    return next_press_;
  }

 private:
  static constexpr machine::KeyStroke kEsc{0x01, 27};

  bool Burst() { return std::uniform_int_distribution<int>(0, 99)(random_) < 5; }

  machine::KeyStroke RandomKey() {
    // The keys the magazine tests, the letters that share the viewer's
    // codes, and others it takes no notice of; Esc rarely, so that a reading
    // goes on for a while.
    static constexpr std::array<machine::KeyStroke, 16> kKeys{{
        {0x48, 0},
        {0x50, 0},
        {0x49, 0},
        {0x51, 0},
        {0x47, 0},
        {0x4F, 0},
        {0x3B, 0},
        {0x1C, 13},
        {0x1C, 13},
        {0x19, 'P'},
        {0x23, 'H'},
        {0x2D, 'x'},
        {0x39, ' '},
        {0x4B, 0},
        {0x44, 0},
        {0x50, 0},
    }};
    if (std::uniform_int_distribution<int>(0, 199)(random_) == 0)
      return kEsc;
    return kKeys[std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(random_)];
  }

  std::mt19937 random_;
  machine::MachineTime next_press_ = 0;
};

TEST(RandomReading, AnHourOfRandomKeysEndsNormallyWithAFlatHeap) {
  RandomReader reader(20261222);
  machine::Machine machine(reader, IssueMachineOptions());

  int readings = 0;
  while (!reader.hour_over(machine.now())) {
    const LoadOutcome outcome = RunMagazine(machine);
    ++readings;
    ASSERT_EQ(outcome.exit_code, 0) << "reading " << readings << ": " << outcome.out;
    ASSERT_EQ(outcome.out, "");
    ASSERT_TRUE(outcome.shows_farewell) << "reading " << readings;
  }

  EXPECT_GE(machine.now(), kReadingTime);
  CheckBufferAndHeap(reader, 60);
  RecordProperty("readings", std::to_string(readings));
}

}  // namespace
}  // namespace vel3::load_tests
