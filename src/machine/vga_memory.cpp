/*
 * Carries host reads and writes through the current memory window to bytes in the four planes, and
 * keeps a log from which a frame can be drawn as memory stood at each line. Every host access is
 * turned into a window offset, then a byte offset and the planes concerned; reads also load the
 * latches that later writes may combine with. Changed bytes are counted and their extent gathered
 * until take_changes collects it. MemoryReplay rewinds the planes through the log and moves them
 * forward again, so new writes must wait until it has ended.
 */
#include "machine/vga_memory.h"

#include <bit>
#include <cstdlib>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace vel3::machine {

namespace {

struct Window {
  std::uint32_t base = 0;
  std::uint32_t size = 0;
};

// Graphics controller miscellaneous bits 3-2, memory map select.
constexpr std::array<Window, 4> kWindows = {{
    {0xA0000, 0x20000},
    {0xA0000, 0x10000},
    {0xB0000, 0x08000},
    {0xB8000, 0x08000},
}};

// Gives no offset for an address outside the selected window. With memory map 3, B8005h gives 5
// and A0000h gives none.
std::optional<std::uint32_t> window_offset(std::uint32_t address,
                                           const GraphicsRegisters& graphics) {
  const Window& window = kWindows[graphics.memory_map()];
  if (address < window.base || address - window.base >= window.size) {
    return std::nullopt;
  }
  return address - window.base;
}

// The byte within the planes that a host window offset reaches.
std::uint16_t plane_offset(std::uint32_t window_offset, const SequencerRegisters& sequencer,
                           const GraphicsRegisters& graphics) {
  // Chain four wins over odd/even addressing, here as in the plane choices below: offset 5 is then
  // byte 1 of plane 1, where odd/even makes it byte 2.
  if (sequencer.chain_four()) {
    return static_cast<std::uint16_t>(window_offset >> 2);
  }
  if (graphics.chain_odd_even()) {
    return static_cast<std::uint16_t>(window_offset >> 1);
  }
  // The 128 KB window has offsets up to 1FFFFh, but a plane ends at FFFFh: the cast drops bit 16,
  // so 10000h reaches byte 0 again.
  return static_cast<std::uint16_t>(window_offset);
}

// The planes a host write goes to, one bit each.
unsigned written_planes(std::uint32_t window_offset, const SequencerRegisters& sequencer) {
  const unsigned map_mask = sequencer.map_mask & 0x0Fu;
  if (sequencer.chain_four()) {
    // The map mask can still leave out the one plane the address selects; the result is then 0 and
    // the write stores nothing.
    return map_mask & (1u << (window_offset & 3));
  }
  // The sequencer decides this, while the graphics controller decides whether the offset is
  // halved. With only the halving on, offsets 4 and 5 both write byte 2 of every plane in the map
  // mask.
  if (sequencer.odd_even_writes()) {
    return map_mask & ((window_offset & 1) != 0 ? 0b1010u : 0b0101u);
  }
  return map_mask;
}

// The plane a host read comes from. Read mode 1 (colour compare) serves the
// planar graphics modes only; it reads as mode 0 here.
int read_plane(std::uint32_t window_offset, const SequencerRegisters& sequencer,
               const GraphicsRegisters& graphics) {
  if (sequencer.chain_four()) {
    return static_cast<int>(window_offset & 3);
  }
  const int selected = graphics.read_map_select & 0x03;
  if (graphics.odd_even_reads()) {
    // Address bit 0 replaces the low bit of the selection, whose high bit still picks the pair:
    // selection 2 at an odd offset reads plane 3.
    return (selected & 2) | static_cast<int>(window_offset & 1);
  }
  return selected;
}

std::uint8_t apply_logical_operation(std::uint8_t value, std::uint8_t latch,
                                     GraphicsRegisters::LogicalOperation operation) {
  switch (operation) {
    case GraphicsRegisters::LogicalOperation::kReplace:
      return value;
    case GraphicsRegisters::LogicalOperation::kAnd:
      return value & latch;
    case GraphicsRegisters::LogicalOperation::kOr:
      return value | latch;
    case GraphicsRegisters::LogicalOperation::kXor:
      return value ^ latch;
  }
  return value;
}

}  // namespace

// Memory from calloc must go back through free, hence the deleter of its own instead of the
// default delete.
std::unique_ptr<Planes, VideoPlanes::FreePlanes> VideoPlanes::ZeroedPlanes() {
  // Planes hold bytes alone, so the zeroed memory is the zeroed planes.
  static_assert(std::is_trivially_default_constructible_v<Planes> &&
                std::is_trivially_destructible_v<Planes>);
  auto* planes = static_cast<Planes*>(std::calloc(1, sizeof(Planes)));
  if (planes == nullptr)
    throw std::bad_alloc();
  return std::unique_ptr<Planes, FreePlanes>(planes);
}

void VideoPlanes::FreePlanes::operator()(Planes* planes) const {
  std::free(planes);
}

void VideoPlanes::undo_kept_writes() {
  // Order matters when a byte was written twice: for 1 to 2 to 3, going backwards restores 2 and
  // then 1, while going forwards would end at 2. The planes are set directly, so a rewind is
  // neither counted nor logged.
  for (auto write = kept_writes_.rbegin(); write != kept_writes_.rend(); ++write) {
    (*planes_)[write->plane][write->offset] = write->before;
  }
}

void VideoPlanes::redo_kept_writes(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const PlaneWrite& write = kept_writes_[i];
    (*planes_)[write.plane][write.offset] = write.after;
  }
}

std::uint8_t VideoPlanes::read(std::uint32_t address, const SequencerRegisters& sequencer,
                               const GraphicsRegisters& graphics) {
  const std::optional<std::uint32_t> offset = window_offset(address, graphics);
  if (!offset) {
    return 0xFF;
  }
  const std::uint16_t byte_offset = plane_offset(*offset, sequencer, graphics);
  // All four latches load whichever plane is returned, so a following write can use the old byte
  // of each plane. A read outside the window leaves them alone.
  for (int p = 0; p < 4; ++p) {
    latches_[p] = (*planes_)[p][byte_offset];
  }
  return (*planes_)[read_plane(*offset, sequencer, graphics)][byte_offset];
}

void VideoPlanes::write(std::uint32_t address, std::uint8_t value,
                        const SequencerRegisters& sequencer, const GraphicsRegisters& graphics,
                        std::int64_t first_line) {
  const std::optional<std::uint32_t> offset = window_offset(address, graphics);
  if (!offset) {
    return;
  }
  // Passed to store and keep_write through this member, so it must be set before the first store.
  write_first_line_ = first_line;
  const std::uint16_t byte_offset = plane_offset(*offset, sequencer, graphics);
  const unsigned planes = written_planes(*offset, sequencer);
  if (graphics.writes_bytes_as_they_come()) {
    // Each pass clears the lowest set bit: 0101b stores to plane 0, then plane 2.
    for (unsigned left = planes; left != 0; left &= left - 1)
      store(std::countr_zero(left), byte_offset, value);
    return;
  }
  const std::uint8_t rotated = std::rotr(value, graphics.rotate_count());
  for (int p = 0; p < 4; ++p) {
    if ((planes & (1u << p)) == 0) {
      continue;
    }
    std::uint8_t result = value;
    switch (graphics.write_mode()) {
      case 0: {
        std::uint8_t data = rotated;
        if ((graphics.enable_set_reset & (1u << p)) != 0) {
          data = (graphics.set_reset & (1u << p)) != 0 ? 0xFF : 0x00;
        }
        data = apply_logical_operation(data, latches_[p], graphics.logical_operation());
        // Bits set in the mask come from the data, the others from the latch: data A5h, latch 3Ch
        // and mask 0Fh give 35h.
        result = static_cast<std::uint8_t>((data & graphics.bit_mask) |
                                           (latches_[p] & ~graphics.bit_mask));
        break;
      }
      case 1:
        // The host's byte is ignored: a read followed by this write copies a byte in all enabled
        // planes at once.
        result = latches_[p];
        break;
      default:
        // Write modes 2 and 3 serve the planar graphics modes; a text
        // program never selects them, so they store the byte as it comes.
        break;
    }
    store(p, byte_offset, result);
  }
}

void VideoPlanes::set_byte(int plane, std::uint16_t offset, std::uint8_t value) {
  // Clears the line left by the last host write, which could otherwise get this byte logged.
  write_first_line_ = 0;
  store(plane, offset, value);
}

void VideoPlanes::set_bytes(int plane, std::uint16_t offset, std::span<const std::uint8_t> bytes) {
  store_run(plane, offset, bytes.size(), [bytes](std::size_t i) { return bytes[i]; });
}

void VideoPlanes::fill_bytes(int plane, std::uint16_t offset, std::uint16_t count,
                             std::uint8_t value) {
  store_run(plane, offset, count, [value](std::size_t) { return value; });
}

// A byte set directly shows from line 0, before any frame in progress, so no
// write is kept for redrawing it.
template <typename ByteAt>
void VideoPlanes::store_run(int plane, std::uint16_t offset, std::size_t count, ByteAt byte_at) {
  // A plain pointer that neither wraps nor checks, so offset plus count must not pass the plane's
  // end.
  std::uint8_t* bytes = (*planes_)[plane].data() + offset;
  std::optional<CellSpan> changed;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t value = byte_at(i);
    if (bytes[i] == value)
      continue;
    bytes[i] = value;
    ++change_count_;
    const auto at = static_cast<std::uint16_t>(offset + i);
    // Offsets ascend, so the newest is the last. Unchanged bytes between two changed ones fall
    // within the span.
    changed = changed ? CellSpan{changed->first, at} : CellSpan{at, at};
  }
  if (!changed)
    return;
  if (plane < 2) {
    changes_.add_cell(changed->first);
    changes_.add_cell(changed->last);
  } else {
    changes_.character_maps = true;
  }
}

void VideoPlanes::store(int plane, std::uint16_t offset, std::uint8_t value) {
  std::uint8_t& byte = (*planes_)[plane][offset];
  if (byte == value)
    return;
  // Must come before the assignment below, while the byte still holds its old value. With
  // kNoFrameInProgress, the largest value, the comparison never holds.
  if (write_first_line_ > kept_after_line_ && !kept_writes_overflowed_)
    keep_write(plane, offset, byte, value);
  byte = value;
  ++change_count_;
  if (plane < 2) {
    changes_.add_cell(offset);
  } else {
    changes_.character_maps = true;
  }
}

void VideoPlanes::keep_write(int plane, std::uint16_t offset, std::uint8_t before,
                             std::uint8_t after) {
  // The whole log goes, since undoing only part of a frame's writes would give a state memory
  // never had. Logging stays off until forget_kept_writes.
  if (kept_writes_.size() == kMaxKeptWrites) {
    kept_writes_.clear();
    kept_writes_overflowed_ = true;
  } else {
    kept_writes_.push_back(
        {write_first_line_, offset, static_cast<std::uint8_t>(plane), before, after});
  }
}

void PlaneChanges::add(const PlaneChanges& more) {
  if (more.cells) {
    add_cell(more.cells->first);
    add_cell(more.cells->last);
  }
  character_maps = character_maps || more.character_maps;
}

PlaneChanges VideoPlanes::take_changes() {
  // What remains has no cells and character_maps false, unlike the initial value, which reports
  // the maps as changed on the first call.
  return std::exchange(changes_, {});
}

MemoryReplay::MemoryReplay(VideoPlanes& memory, std::int64_t frame_first_line)
    : memory_(memory), frame_first_line_(frame_first_line) {
  memory_.undo_kept_writes();
}

MemoryReplay::~MemoryReplay() {
  // Redoes whatever bring_to_line has not reached, so drawing may stop at any line.
  memory_.redo_kept_writes(redone_, memory_.kept_writes().size());
}

bool MemoryReplay::bring_to_line(int line) {
  const std::vector<PlaneWrite>& writes = memory_.kept_writes();
  std::size_t end = redone_;
  while (end < writes.size() && writes[end].first_line <= frame_first_line_ + line) {
    ++end;
  }
  if (end == redone_) {
    return false;
  }
  memory_.redo_kept_writes(redone_, end);
  redone_ = end;
  return true;
}

}  // namespace vel3::machine
