/*
 * Collects colour bytes in threes and, when a finished colour differs from the stored entry,
 * updates the live table and records the change with its scan line. At a frame start, changes
 * already due are folded into the start-of-frame table and later ones stay queued. The fold stops
 * at the first later line, so writes must come in line order.
 */
#include "machine/vga_dac.h"

#include <algorithm>

namespace vel3::machine {

void DacHistory::record(const DacWrite& write) {
  const std::size_t latest = latest_write_[write.index];
  if (latest != 0 && writes_[latest - 1].first_line == write.first_line) {
    writes_[latest - 1].colour = write.colour;
    return;
  }
  writes_.push_back(write);
  latest_write_[write.index] = writes_.size();
}

bool DacHistory::begin_frame(std::int64_t first_line) {
  const auto shown = std::find_if(writes_.begin(), writes_.end(), [&](const DacWrite& write) {
    return write.first_line > first_line;
  });
  const std::size_t count = static_cast<std::size_t>(shown - writes_.begin());
  if (count == 0) {
    return false;
  }
  for (auto write = writes_.begin(); write != shown; ++write) {
    at_frame_start_[write->index] = write->colour;
  }
  writes_.erase(writes_.begin(), shown);
  // Positions shift with the erased front: after 3 removals, 5 becomes 2, while 3 or less becomes
  // 0, no queued write.
  for (std::size_t& latest : latest_write_) {
    latest = latest > count ? latest - count : 0;
  }
  return true;
}

void Dac::set_read_index(std::uint8_t index) {
  read_index_ = index;
  read_component_ = 0;
  reading_ = true;
}

void Dac::set_write_index(std::uint8_t index) {
  write_index_ = index;
  // Drops a partly sent colour, so the next byte counts as red.
  write_component_ = 0;
  reading_ = false;
}

std::uint8_t Dac::read_data() {
  const std::uint8_t value = colours_[read_index_][read_component_];
  if (++read_component_ == 3) {
    read_component_ = 0;
    ++read_index_;
  }
  return value;
}

void Dac::set_entries(std::span<const DacColour> entries, std::int64_t first_line) {
  set_write_index(0);
  for (const DacColour& entry : entries) {
    for (const std::uint8_t component : entry)
      write_data(component, first_line);
  }
}

void Dac::write_data(std::uint8_t value, std::int64_t first_line) {
  pending_[write_component_] = value & 0x3F;
  if (++write_component_ < 3) {
    return;
  }
  write_component_ = 0;
  // Rewriting an entry's own colour changes no line, so the history skips it.
  if (colours_[write_index_] != pending_) {
    colours_[write_index_] = pending_;
    history_.record({first_line, write_index_, pending_});
  }
  // The eight-bit index wraps from 255 to 0, so setting all 256 entries leaves it at 0.
  ++write_index_;
}

}  // namespace vel3::machine
