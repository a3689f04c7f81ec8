#pragma once

// The DAC: 256 colour-table entries of red, green and blue (six bits each),
// reached through a read index, a write index and one data port that steps
// red, green, blue and on to the next entry; and the pel mask that every
// colour number passes before the table.
//
// The beam reads the table as it draws, so each write is kept with the scan
// line that first shows it: a change made halfway down a frame colours only
// the lines below it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vel3::machine {

// Red, green and blue, 0-63 each.
using DacColour = std::array<std::uint8_t, 3>;
using DacColours = std::array<DacColour, 256>;

struct DacWrite {
  // The absolute scan line (counted since power-on) that first shows it.
  std::int64_t first_line = 0;
  std::uint8_t index = 0;
  DacColour colour{};
};

// The table as a frame starts, and the writes made since then, in order.
class DacHistory {
 public:
  void record(const DacWrite& write);
  // Starts the frame whose first line is `first_line`: writes shown from that
  // line on or earlier join the table. Returns whether there were any.
  bool begin_frame(std::int64_t first_line);

  const DacColours& at_frame_start() const { return at_frame_start_; }
  const std::vector<DacWrite>& writes() const { return writes_; }
  // Whether a write since the frame start shows on or before `line`.
  bool written_by(std::int64_t line) const {
    return !writes_.empty() && writes_.front().first_line <= line;
  }

 private:
  DacColours at_frame_start_{};
  std::vector<DacWrite> writes_;
  // Position + 1 in writes_ of the latest write to each entry; 0 for none.
  // Writes to one entry that first show on the same line replace each other,
  // which bounds the list however fast a program writes.
  std::array<std::size_t, 256> latest_write_{};
};

class Dac {
 public:
  std::uint8_t pel_mask() const { return pel_mask_; }
  void set_pel_mask(std::uint8_t value) { pel_mask_ = value; }

  void set_read_index(std::uint8_t index);
  void set_write_index(std::uint8_t index);
  std::uint8_t write_index() const { return write_index_; }
  // The DAC state register: 03h after a read index was set, 00h after a write index.
  std::uint8_t state() const { return reading_ ? 0x03 : 0x00; }

  std::uint8_t read_data();
  // The entry changes when its blue component arrives, as on the card, which
  // holds red and green until then.
  void write_data(std::uint8_t value, std::int64_t first_line);

  // Entries 0 to entries.size() - 1 (at most 256), as writing their
  // components through the data port after write index 0 leaves the DAC.
  void set_entries(std::span<const DacColour> entries, std::int64_t first_line);

  const DacColours& colours() const { return colours_; }
  DacHistory& history() { return history_; }
  const DacHistory& history() const { return history_; }

 private:
  DacColours colours_{};
  DacHistory history_;
  std::uint8_t pel_mask_ = 0;
  std::uint8_t read_index_ = 0;
  int read_component_ = 0;
  std::uint8_t write_index_ = 0;
  int write_component_ = 0;
  DacColour pending_{};
  bool reading_ = false;
};

}  // namespace vel3::machine
