#pragma once

// What a person who cannot see the screen is told of it: its words (see
// machine/screen_text.h) once they have settled after a key, and of those only
// the lines that are new since they were last told (a line that has only
// moved is not). The program's own
// animations (the title's scroller, the section list's spinner) are not news:
// a cell that changes while no key is being acted on is left out until the
// next key.
//
// A key's result has settled when the program next waits for a key: at once
// when it blocks for one (nothing moves then), or, when it only tests for one
// while it animates, after kSettleTime of machine time, in which the cells
// that change are taken for the animation. The start of the program counts as
// a key.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "machine/frame.h"
#include "machine/frontend.h"
#include "machine/screen_text.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

class ScreenReading {
 public:
  // Longer than a step of every animation the magazine runs while it waits
  // (the spinner turns every 190 ms, the scroller faster).
  static constexpr machine::MachineTime kSettleTime = 400'000'000;

  // A key has been handed to the program.
  void key_given();

  // After each frame the adapter shows.
  void frame_shown(const machine::Vga& vga);

  // The program waits for a key and none is waiting: the lines that changed
  // since they were last told once the screen has settled, else none.
  std::vector<machine::ScreenLine> take_news(const machine::Vga& vga, machine::MachineTime now,
                                             machine::KeyWait wait);

  // The program has ended: what changed since the last news, the screen
  // taken as settled.
  std::vector<machine::ScreenLine> take_last_news(const machine::Vga& vga);

  // The screen's words as they stand, animations left out.
  std::vector<machine::ScreenLine> lines(const machine::Vga& vga) const;

 private:
  enum class Phase {
    // The program acts on a key: every change is its result.
    kActing,
    // The program animates while it waits: changes are the animation's.
    kSettling,
    // Told; changes until the next key are the animation's.
    kTold,
  };

  std::vector<machine::ScreenLine> tell(const machine::Vga& vga);

  Phase phase_ = Phase::kActing;
  machine::MachineTime settled_at_ = 0;
  std::array<std::uint8_t, 2 * machine::kScreenTextCells> last_cells_{};
  std::array<bool, machine::kScreenTextCells> animated_{};
  std::vector<machine::ScreenLine> told_;
};

}  // namespace vel3::frontends
