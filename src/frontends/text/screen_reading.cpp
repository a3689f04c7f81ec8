/*
 * Turns successive screen contents into the lines a listener has not yet heard. A key resets the
 * phase and the animation mask. Frames shown outside the acting phase mark changing cells in that
 * mask, which is left out when lines are built. Polling for news moves the phase on until the
 * lines are compared with those last told.
 */
#include "frontends/text/screen_reading.h"

#include <algorithm>

#include "machine/vga.h"

namespace vel3::frontends {
namespace {

machine::AttributeBlink BlinkOf(const machine::Vga& vga) {
  return vga.display_registers().attribute.blink_enabled() ? machine::AttributeBlink::kEnabled
                                                           : machine::AttributeBlink::kDisabled;
}

}  // namespace

void ScreenReading::key_given() {
  phase_ = Phase::kActing;
  animated_.fill(false);
}

void ScreenReading::frame_shown(const machine::Vga& vga) {
  const std::array<std::uint8_t, 2 * machine::kScreenTextCells> cells = vga.visible_cells();
  if (phase_ != Phase::kActing) {
    // Marks only accumulate here: a cell that changed once stays left out until key_given() clears
    // the mask, even if it stops moving.
    for (std::size_t cell = 0; cell < animated_.size(); ++cell) {
      if (cells[2 * cell] != last_cells_[2 * cell] ||
          cells[2 * cell + 1] != last_cells_[2 * cell + 1]) {
        animated_[cell] = true;
      }
    }
  }
  last_cells_ = cells;
}

std::vector<machine::ScreenLine> ScreenReading::take_news(const machine::Vga& vga,
                                                          machine::MachineTime now,
                                                          machine::KeyWait wait) {
  if (phase_ == Phase::kTold)
    return {};
  if (wait == machine::KeyWait::kTest) {
    if (phase_ == Phase::kActing) {
      // The first test after a key starts the clock: at 1'000'000'000, news is held back until
      // 1'400'000'000. Taking the cells afresh keeps the key's own late changes from being marked
      // as animation.
      phase_ = Phase::kSettling;
      settled_at_ = now + kSettleTime;
      last_cells_ = vga.visible_cells();
    }
    if (now < settled_at_)
      return {};
  }
  return tell(vga);
}

// Skips the phase check, so it compares the screen again even after kTold.
std::vector<machine::ScreenLine> ScreenReading::take_last_news(const machine::Vga& vga) {
  return tell(vga);
}

std::vector<machine::ScreenLine> ScreenReading::lines(const machine::Vga& vga) const {
  const std::array<std::uint8_t, 2 * machine::kScreenTextCells> cells = vga.visible_cells();
  return machine::ScreenLines(cells, BlinkOf(vga), &animated_);
}

std::vector<machine::ScreenLine> ScreenReading::tell(const machine::Vga& vga) {
  phase_ = Phase::kTold;
  std::vector<machine::ScreenLine> now_shown = lines(vga);
  std::vector<machine::ScreenLine> news;
  // A line told before is no news where it has only moved: the viewer
  // scrolled by a row, or the list's neighbours moved up. The attribute
  // makes the list's current entry news where it was a neighbour.
  for (const machine::ScreenLine& line : now_shown) {
    const bool told_before =
        std::any_of(told_.begin(), told_.end(), [&](const machine::ScreenLine& old) {
          return old.text == line.text && old.attribute == line.attribute;
        });
    if (!told_before)
      news.push_back(line);
  }
  // Replaces the old lines rather than adding to them, so a line that vanishes for one telling and
  // then returns is news again.
  told_ = std::move(now_shown);
  return news;
}

}  // namespace vel3::frontends
