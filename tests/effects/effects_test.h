/*
 * Gives effects tests a fixture with its own emulated machine. A test calls an effect as a free
 * function with no machine argument; the binding member ties such calls to the fixture's machine.
 * The test then checks the result through the CRTC and DAC ports, the text memory at B8000h or the
 * BIOS cursor. The front end is called back while machine time runs, so frame callbacks and a
 * timed key press take effect in the middle of an effect. The two watchers instead record port
 * writes as they happen, for values that a later read could no longer show.
 */
#pragma once

// A machine for calling single effects routines: a front end that records what
// each presented frame showed, and helpers that read the adapter back through
// its ports and memory as a program would.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "platform/current_machine.h"
#include "platform/platform.h"

namespace vel3::effects::testing {

class RecordingFrontEnd final : public machine::FrontEnd {
 public:
  void present(const machine::PresentedFrame& frame) override {
    ++frames_presented;
    if (on_present)
      on_present(frame);
  }
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override {
    // A negative due time means no key. Resetting it after the push makes the press arrive once,
    // however often this is called afterwards.
    if (key_due_ns >= 0 && now >= key_due_ns) {
      keyboard.push(machine::KeyStroke{0x39, ' '});
      key_due_ns = -1;
    }
  }
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard&,
                                    machine::KeyWait wait) override {
    // No one is there to press a key, so a blocking wait fails the test with an exception instead
    // of hanging it.
    if (wait == machine::KeyWait::kBlocking)
      throw std::logic_error("a test routine blocked");
    return now;
  }

  int frames_presented = 0;
  std::function<void(const machine::PresentedFrame&)> on_present;
  // When set, a space bar press arrives at this machine time.
  machine::MachineTime key_due_ns = -1;
};

class EffectsTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs. Program globals are not part of the
  // fixture, so they are cleared here to keep one test's state out of the next.
  EffectsTest() {
    machine_.reset();
    platform::ClearProgramGlobals();
  }

  std::uint8_t ReadCrtc(std::uint8_t index) {
    // The write to 3D4h selects the register that 3D5h then reads, so the index must go first.
    machine_.out8(0x3D4, index);
    return machine_.in8(0x3D5);
  }
  void WriteCrtc(std::uint8_t index, std::uint8_t value) {
    machine_.out8(0x3D4, index);
    machine_.out8(0x3D5, value);
  }
  std::array<std::uint8_t, 3> ReadDac(std::uint8_t index) {
    // 3C7h sets the entry to read; three reads of 3C9h then give red, green and blue in that
    // order.
    machine_.out8(0x3C7, index);
    std::array<std::uint8_t, 3> rgb{};
    for (auto& component : rgb)
      component = machine_.in8(0x3C9);
    return rgb;
  }
  void WriteDac(std::uint8_t index, std::array<std::uint8_t, 3> rgb) {
    // 3C8h is the write index, separate from the read index port 3C7h used above. Components are
    // 6-bit, 0 to 63.
    machine_.out8(0x3C8, index);
    for (auto component : rgb)
      machine_.out8(0x3C9, component);
  }
  std::uint8_t VideoByte(std::uint32_t offset) { return machine_.read8(0xB8000 + offset); }
  void SetVideoByte(std::uint32_t offset, std::uint8_t value) {
    machine_.write8(0xB8000 + offset, value);
  }
  std::uint8_t CharAt(int column, int row) { return VideoByte(platform::CellOffset(column, row)); }
  std::uint8_t AttributeAt(int column, int row) {
    return VideoByte(platform::CellOffset(column, row) + 1);
  }
  // Both end columns are included: 21 to 59 gives 39 characters.
  std::string RowText(int row, int first_column, int last_column) {
    std::string text;
    for (int column = first_column; column <= last_column; ++column) {
      text += static_cast<char>(CharAt(column, row));
    }
    return text;
  }
  // The page-0 cursor, 1-based (column, row).
  std::pair<int, int> Cursor() {
    // The BIOS counts columns and rows from 0, hence the added 1.
    return {machine_.bios_cursor_column(0) + 1, machine_.bios_cursor_row(0) + 1};
  }
  double ElapsedMs(machine::MachineTime since) { return (machine_.now() - since) / 1e6; }

  // The colours written to one DAC entry from now on, through the ports or
  // the BIOS; the list fills as the writes happen.
  std::shared_ptr<const std::vector<std::array<std::uint8_t, 3>>> WatchDacEntry(std::uint8_t entry);
  // Every line compare value written from now on, complete once its overflow
  // bits are in.
  std::shared_ptr<const std::vector<int>> WatchLineCompare();

  // The order of these three matters: the machine refers to the front end and the binding to the
  // machine, so each must be built before, and destroyed after, the one that uses it.
  RecordingFrontEnd front_end_;
  machine::Machine machine_{front_end_, machine::MachineOptions{}};
  platform::MachineBinding binding_{machine_};
};

inline std::shared_ptr<const std::vector<std::array<std::uint8_t, 3>>> EffectsTest::WatchDacEntry(
    std::uint8_t entry) {
  struct Watch {
    int index = -1;
    int component = 0;
    std::array<std::uint8_t, 3> colour{};
  };
  // The observer holds copies of these pointers, so its state and the list live on after this
  // function returns, and the caller sees the list grow.
  auto watch = std::make_shared<Watch>();
  auto written = std::make_shared<std::vector<std::array<std::uint8_t, 3>>>();
  machine_.set_port_write_observer([=](std::uint16_t port, std::uint8_t value) {
    if (port == 0x3C8) {
      watch->index = value;
      watch->component = 0;
    } else if (port == 0x3C9 && watch->index >= 0) {
      watch->colour[static_cast<std::size_t>(watch->component)] = value;
      if (++watch->component == 3) {
        if (watch->index == entry)
          written->push_back(watch->colour);
        watch->component = 0;
        // The DAC moves to the next entry after three components, so one index write can start a
        // run of colours. After entry 255 the count returns to 0.
        watch->index = (watch->index + 1) % 256;
      }
    }
  });
  return written;
}

inline std::shared_ptr<const std::vector<int>> EffectsTest::WatchLineCompare() {
  struct Watch {
    int index = 0;
    int value = 0;
  };
  auto watch = std::make_shared<Watch>();
  auto written = std::make_shared<std::vector<int>>();
  machine_.set_port_write_observer([=](std::uint16_t port, std::uint8_t value) {
    if (port == 0x3D4) {
      watch->index = value;
    } else if (port == 0x3D5) {
      // Register 18h replaces the value and the other two only add bits, so a sequence must begin
      // with it and end with 09h. For 400 (190h), 18h gives 90h, bit 4 of 07h adds 100h, and bit 6
      // of 09h adds nothing before 400 is recorded.
      if (watch->index == 0x18)
        watch->value = value;
      if (watch->index == 0x07)
        watch->value |= (value >> 4 & 1) << 8;
      if (watch->index == 0x09) {
        watch->value |= (value >> 6 & 1) << 9;
        written->push_back(watch->value);
      }
    }
  });
  return written;
}

}  // namespace vel3::effects::testing
