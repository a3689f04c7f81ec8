#pragma once

// A machine for calling single effects routines: a front end that records what
// each presented frame showed, and helpers that read the adapter back through
// its ports and memory as a program would.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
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
    if (key_due_ns >= 0 && now >= key_due_ns) {
      keyboard.push(machine::KeyStroke{0x39, ' '});
      key_due_ns = -1;
    }
  }
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard&,
                                    machine::KeyWait wait) override {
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
  EffectsTest() {
    machine_.reset();
    platform::ClearProgramGlobals();
  }

  std::uint8_t ReadCrtc(std::uint8_t index) {
    machine_.out8(0x3D4, index);
    return machine_.in8(0x3D5);
  }
  void WriteCrtc(std::uint8_t index, std::uint8_t value) {
    machine_.out8(0x3D4, index);
    machine_.out8(0x3D5, value);
  }
  std::array<std::uint8_t, 3> ReadDac(std::uint8_t index) {
    machine_.out8(0x3C7, index);
    std::array<std::uint8_t, 3> rgb{};
    for (auto& component : rgb)
      component = machine_.in8(0x3C9);
    return rgb;
  }
  void WriteDac(std::uint8_t index, std::array<std::uint8_t, 3> rgb) {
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
  std::string RowText(int row, int first_column, int last_column) {
    std::string text;
    for (int column = first_column; column <= last_column; ++column) {
      text += static_cast<char>(CharAt(column, row));
    }
    return text;
  }
  // The page-0 cursor, 1-based (column, row).
  std::pair<int, int> Cursor() {
    return {machine_.bios_cursor_column(0) + 1, machine_.bios_cursor_row(0) + 1};
  }
  double ElapsedMs(machine::MachineTime since) { return (machine_.now() - since) / 1e6; }

  RecordingFrontEnd front_end_;
  machine::Machine machine_{front_end_, machine::MachineOptions{}};
  platform::MachineBinding binding_{machine_};
};

}  // namespace vel3::effects::testing
