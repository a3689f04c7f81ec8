// Machine time: what accesses cost, how waits advance it, and how the frames
// of the adapter follow it.

#include <gtest/gtest.h>

#include <cmath>

#include "machine/timing.h"
#include "machine/vga.h"
#include "test_machine.h"

namespace vel3::machine::testing {
namespace {

constexpr MachineTime kMillisecond = 1'000'000;

TEST(MachineTime, OneSecondOfWaitingPresentsSeventyFrames) {
  TestMachine test;
  test.machine.wait_ms(1000);
  EXPECT_EQ(test.machine.now(), 1000 * kMillisecond);
  EXPECT_EQ(test.front_end.frames_presented(), 70u);
}

TEST(MachineTime, ShortWaitsAddUpToTheSameFrames) {
  TestMachine test;
  for (int i = 0; i < 1000; ++i)
    test.machine.wait_ms(1);
  EXPECT_EQ(test.front_end.frames_presented(), 70u);
  test.machine.wait_ms(0);
  EXPECT_EQ(test.machine.now(), 1000 * kMillisecond);
}

// One step of a column slide: every cell of the page moves one column
// (79 x 25 cells read and written, two bytes each) and the freed column is
// filled with blanks.
void SlideOneColumn(Machine& machine) {
  for (std::uint32_t row = 0; row < 25; ++row) {
    for (std::uint32_t column = 79; column > 0; --column) {
      const std::uint32_t to = kTextMemory + row * 160 + column * 2;
      machine.write8(to, machine.read8(to - 2));
      machine.write8(to + 1, machine.read8(to - 1));
    }
    machine.write8(kTextMemory + row * 160, ' ');
    machine.write8(kTextMemory + row * 160 + 1, 0x07);
  }
}

TEST(MachineTime, AColumnSlideStepTakesAboutFiveMilliseconds) {
  TestMachine test;
  const MachineTime start = test.machine.now();
  SlideOneColumn(test.machine);
  const double elapsed_ms = static_cast<double>(test.machine.now() - start) / kMillisecond;
  EXPECT_NEAR(elapsed_ms, 5.0, 0.25);
}

TEST(MachineTime, TheSpeedFactorScalesAccessesButNotWaits) {
  MachineOptions options;
  options.speed_factor = 2.0;
  TestMachine test("", options);
  SlideOneColumn(test.machine);
  EXPECT_NEAR(static_cast<double>(test.machine.now()) / kMillisecond, 2.5, 0.125);
  const MachineTime before = test.machine.now();
  test.machine.wait_ms(10);
  EXPECT_EQ(test.machine.now() - before, 10 * kMillisecond);
}

TEST(MachineTime, NoAccessIsFreeHoweverFastTheMachine) {
  const AccessCosts costs = ScaledCosts(kPeriodPcCosts, 1e12);
  EXPECT_EQ(costs.port_ns, 1);
  EXPECT_EQ(costs.video_memory_byte_ns, 1);
  EXPECT_EQ(costs.service_call_ns, 1);
}

TEST(MachineTime, ARetracePollEndsAtTheRetrace) {
  TestMachine test;
  // The first retrace begins 412 lines into frame 0.
  const double retrace_ns = 412 * Vga::kFramePeriodNs / 449;
  int polls = 0;
  while ((test.machine.in8(0x3DA) & 0x08) == 0)
    ++polls;
  EXPECT_GT(polls, 10'000);
  EXPECT_NEAR(static_cast<double>(test.machine.now()), retrace_ns, 2 * kPeriodPcCosts.port_ns);
  EXPECT_EQ(test.front_end.frames_presented(), 1u);
}

TEST(MachineTime, BiosServicesCostTime) {
  TestMachine test;
  const MachineTime before = test.machine.now();
  test.machine.bios_set_cursor_shape(0x26, 0x07);
  EXPECT_GE(test.machine.now() - before, kPeriodPcCosts.service_call_ns);
  // A mode set clears 32 KB of text memory and loads 4 KB of font.
  const MachineTime mode_set_start = test.machine.now();
  test.machine.bios_set_video_mode(3);
  EXPECT_GT(test.machine.now() - mode_set_start, 20 * kMillisecond);
}

}  // namespace
}  // namespace vel3::machine::testing
