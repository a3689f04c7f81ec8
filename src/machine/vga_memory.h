#pragma once

// The adapter's four 64 KB planes and the host's view of them through the
// A0000h-BFFFFh window, decoded by the sequencer and graphics controller as a
// VGA decodes it.
//
// Odd/even addressing: a real card replaces host address bit 0 by a
// higher-order bit, so the bytes of plane 0 and 1 at odd offsets lie unused in
// the text modes. Here the byte offset within the plane is the host offset
// halved instead, so cell i of the text buffer is byte i of plane 0 (its
// character) and byte i of plane 1 (its attribute), and the CRTC's address
// counter reads planes 0 and 1 at the cell number itself. The 32 KB window at
// B8000h then reaches 16384 cells. Plane 2 holds the character maps and is
// read by the renderer at its own offsets, whatever the host addressing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "machine/vga_registers.h"

namespace vel3::machine {

inline constexpr int kPlaneBytes = 64 * 1024;
inline constexpr std::size_t kMaxKeptWrites = 256 * 1024;
using Plane = std::array<std::uint8_t, kPlaneBytes>;
using Planes = std::array<Plane, 4>;

// A plane byte that changed while the beam drew a frame.
struct PlaneWrite {
  // The absolute scan line (counted since power-on) that first shows it.
  std::int64_t first_line = 0;
  std::uint16_t offset = 0;
  std::uint8_t plane = 0;
  std::uint8_t before = 0;
  std::uint8_t after = 0;
};

// Offsets `first` to `last` of planes 0 and 1, both included: text cells.
struct CellSpan {
  std::uint16_t first = 0;
  std::uint16_t last = 0;

  bool operator==(const CellSpan&) const = default;
};

// What writes changed: the text cells (planes 0 and 1) among them, and
// whether the character maps (planes 2 and 3) changed.
struct PlaneChanges {
  std::optional<CellSpan> cells = std::nullopt;
  bool character_maps = false;

  void add_cell(std::uint16_t offset) {
    cells = cells ? CellSpan{std::min(cells->first, offset), std::max(cells->last, offset)}
                  : CellSpan{offset, offset};
  }
  void add(const PlaneChanges& more);
};

class VideoPlanes {
 public:
  static constexpr std::int64_t kNoFrameInProgress = std::numeric_limits<std::int64_t>::max();

  std::uint8_t read(std::uint32_t address, const SequencerRegisters& sequencer,
                    const GraphicsRegisters& graphics);
  // `first_line` is the scan line that first shows the write.
  void write(std::uint32_t address, std::uint8_t value, const SequencerRegisters& sequencer,
             const GraphicsRegisters& graphics, std::int64_t first_line = 0);

  // Keeps every change that first shows after `frame_first_line`, the first
  // line of the frame the beam is drawing, so that the frame can be drawn as
  // memory stood at each of its lines; kNoFrameInProgress keeps none.
  // A program that writes more than kMaxKeptWrites bytes in one frame (only
  // a much sped-up machine can) has its frame drawn from memory as it stands
  // at the frame's end: kept_writes_overflowed() says so.
  void keep_writes_after(std::int64_t frame_first_line) { kept_after_line_ = frame_first_line; }
  const std::vector<PlaneWrite>& kept_writes() const { return kept_writes_; }
  bool kept_writes_overflowed() const { return kept_writes_overflowed_; }
  void forget_kept_writes() {
    kept_writes_.clear();
    kept_writes_overflowed_ = false;
  }
  // Puts back the bytes the kept writes changed, latest first: memory as the
  // frame's first line showed it; redo_kept_writes redoes those from index
  // `from` up to `to` (not included), in order. Once all are redone the
  // planes are as they were before the undo.
  void undo_kept_writes();
  void redo_kept_writes(std::size_t from, std::size_t to);

  const Planes& planes() const { return *planes_; }
  std::uint8_t byte(int plane, std::uint16_t offset) const { return (*planes_)[plane][offset]; }
  void set_byte(int plane, std::uint16_t offset, std::uint8_t value);
  // Bytes from `offset` on, each as set_byte sets it; they end within the plane.
  void set_bytes(int plane, std::uint16_t offset, std::span<const std::uint8_t> bytes);
  void fill_bytes(int plane, std::uint16_t offset, std::uint16_t count, std::uint8_t value);

  // Counts the writes that changed a plane byte, so that a frame can tell
  // whether memory changed since the previous one.
  std::uint64_t change_count() const { return change_count_; }
  // What changed since the last call (since power-on for the first).
  PlaneChanges take_changes();

 private:
  void store(int plane, std::uint16_t offset, std::uint8_t value);
  // Stores byte_at(i) at `offset` + i for i below `count`, as set_byte would.
  template <typename ByteAt>
  void store_run(int plane, std::uint16_t offset, std::size_t count, ByteAt byte_at);
  void keep_write(int plane, std::uint16_t offset, std::uint8_t before, std::uint8_t after);

  struct FreePlanes {
    void operator()(Planes* planes) const;
  };
  // Allocated zeroed: memory fresh from the system is zero already, so the
  // parts of the planes a text screen never reaches cost neither clearing
  // nor pages.
  std::unique_ptr<Planes, FreePlanes> planes_ = ZeroedPlanes();
  static std::unique_ptr<Planes, FreePlanes> ZeroedPlanes();
  std::array<std::uint8_t, 4> latches_{};
  std::uint64_t change_count_ = 0;
  PlaneChanges changes_{.character_maps = true};
  std::int64_t kept_after_line_ = kNoFrameInProgress;
  std::int64_t write_first_line_ = 0;
  std::vector<PlaneWrite> kept_writes_;
  bool kept_writes_overflowed_ = false;
};

// Memory line by line while a frame is drawn from it: made, it puts the
// planes back as the frame's first line showed them; bring_to_line redoes the
// writes each further line shows; ended, it leaves the planes as they were.
class MemoryReplay {
 public:
  MemoryReplay(VideoPlanes& memory, std::int64_t frame_first_line);
  ~MemoryReplay();
  MemoryReplay(const MemoryReplay&) = delete;
  MemoryReplay& operator=(const MemoryReplay&) = delete;

  // Redoes the writes that first show on shown line `line` or before
  // (ascending from call to call); returns whether there were any.
  bool bring_to_line(int line);

 private:
  VideoPlanes& memory_;
  std::int64_t frame_first_line_ = 0;
  std::size_t redone_ = 0;
};

}  // namespace vel3::machine
