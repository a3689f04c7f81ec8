#include "machine/vga.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "machine/frontend.h"
#include "machine/renderer.h"
#include "machine/text_cells.h"
#include "machine/vga_blink.h"
#include "machine/vga_colours.h"
#include "machine/vga_dac.h"
#include "machine/vga_display_registers.h"
#include "machine/vga_memory.h"
#include "machine/vga_registers.h"
#include "machine/vga_scan_layout.h"
#include "machine/vga_timing.h"

namespace vel3::machine {

static_assert(Vga::kPlaneSize == kPlaneBytes);
static_assert(Vga::kPlaneCount == std::tuple_size_v<Planes>);

namespace {

// The I/O ports, by what they reach. The CRT controller and input status 1
// answer at 3Dxh always and at 3Bxh too while miscellaneous output bit 0
// (I/O address select) is clear, as after power-on.
enum Port : std::uint16_t {
  kAttributeIndexData = 0x3C0,
  kAttributeDataRead = 0x3C1,
  kMiscellaneousOutputWrite = 0x3C2,
  kInputStatus0 = 0x3C2,
  kSequencerIndex = 0x3C4,
  kSequencerData = 0x3C5,
  kPelMask = 0x3C6,
  kDacReadIndex = 0x3C7,
  kDacState = 0x3C7,
  kDacWriteIndex = 0x3C8,
  kDacData = 0x3C9,
  kMiscellaneousOutputRead = 0x3CC,
  kGraphicsIndex = 0x3CE,
  kGraphicsData = 0x3CF,
  kCrtcIndexColour = 0x3D4,
  kCrtcDataColour = 0x3D5,
  kInputStatus1Colour = 0x3DA,
  kCrtcIndexMonochrome = 0x3B4,
  kCrtcDataMonochrome = 0x3B5,
  kInputStatus1Monochrome = 0x3BA,
};

constexpr std::uint8_t kIoAddressSelect = 0x01;
constexpr std::uint8_t kUnclaimed = 0xFF;
constexpr std::uint8_t kInputStatusDisplayDisabled = 0x01;
constexpr std::uint8_t kInputStatusVerticalRetrace = 0x08;

std::uint8_t read_register(std::uint8_t* reg) {
  return reg != nullptr ? *reg : kUnclaimed;
}

void write_register(std::uint8_t* reg, std::uint8_t value) {
  if (reg != nullptr) {
    *reg = value;
  }
}

// The lines of `a`, of `b` and between them.
FrameLines Spanning(FrameLines a, FrameLines b) {
  return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

}  // namespace

struct Vga::State : AdapterRegisters {
  VideoPlanes memory;
  Dac dac;

  // The frame whose start, or else whose retrace, comes next.
  std::uint64_t next_frame = 0;
  bool next_frame_started = false;
  std::uint16_t latched_start_address = 0;
  // The registers of the frame in progress at its start and as they changed
  // on its shown lines; those of the frame before at its start.
  DisplayRegisters shown;
  std::vector<RegisterChange> register_changes;
  DisplayRegisters shown_before;
  // Those of the frame being presented.
  DisplayRegisters presented_shown;
  std::vector<RegisterChange> presented_register_changes;
  bool registers_changed_in_frame_before = false;
  bool dac_changed_at_frame_start = false;
  // Memory changes counted at the start of this frame and of the one before.
  std::uint64_t memory_changes_at_frame_start = 0;
  std::uint64_t memory_changes_at_start_before = 0;
  bool presented_any = false;
  std::vector<LinePalette> palettes;
  // Made when a front end first asks for a picture: a machine whose frames
  // are never looked at (a tool's) never holds one.
  std::unique_ptr<FrameImage> picture;
  // The lines in which the frames presented since the picture was rendered
  // may differ from it (none when it is current): all of them before the
  // first.
  std::optional<FrameLines> lines_to_render = FrameLines{};
  // What memory writes changed between the presentations of the two frames
  // before this one.
  PlaneChanges changes_taken_at_frame_before;

  // The registers as they stand (the start address too, not as latched) and
  // the one palette they and the DAC give: the frame in progress as tools and
  // tests draw it.
  struct StillFrame {
    DisplayRegisters registers;
    LinePalette palette;
  };
  StillFrame still_frame() const {
    const DisplayRegisters registers = display_registers(crtc.start_address());
    return {registers, {0, text_colour_pixels(registers, dac.colours())}};
  }
  TextCellView text_cells(std::uint64_t frame) const {
    return {display_registers(crtc.start_address()), dac.colours(), memory.planes(), frame};
  }
  RenderInput input_of(const StillFrame& still) const {
    return {{still.registers, {}}, memory.planes(), {&still.palette, 1}, next_frame};
  }

  bool crtc_answers_at(std::uint16_t port, std::uint16_t colour_port) const {
    return port == colour_port ||
           ((miscellaneous_output & kIoAddressSelect) == 0 && port == colour_port - 0x20);
  }

  DisplayRegisters display_registers(std::uint16_t start_address) const {
    return {sequencer, crtc, attribute, dac.pel_mask(), start_address};
  }

  void write_crtc(std::uint8_t value) {
    std::uint8_t* reg = register_at(crtc, kCrtcRegisterByIndex, crtc_index);
    if (crtc.registers_protected() && crtc_index <= kCrtcLastProtectedIndex) {
      if (crtc_index == kCrtcOverflowIndex) {
        crtc.overflow = static_cast<std::uint8_t>((crtc.overflow & ~kOverflowLineCompareBit) |
                                                  (value & kOverflowLineCompareBit));
      }
      return;
    }
    write_register(reg, value);
  }

  void write_attribute(std::uint8_t value) {
    if (attribute_expects_data) {
      write_register(attribute_register_at(attribute, attribute_index & 0x1F), value);
    } else {
      attribute_index = value & 0x3F;
    }
    attribute_expects_data = !attribute_expects_data;
  }

  std::uint8_t input_status_1(MachineTime now) {
    attribute_expects_data = false;
    const std::int64_t line = scan_line_at(now);
    std::uint8_t status = 0;
    if (in_vertical_retrace_line(line)) {
      status |= kInputStatusVerticalRetrace;
    }
    if (line_in_frame(line) >= kShownLines || dot_at(now) >= kShownDots) {
      status |= kInputStatusDisplayDisabled;
    }
    return status;
  }

  void begin_frame() {
    const std::int64_t first_line = first_line_of_frame(next_frame);
    shown_before = shown;
    shown = display_registers(latched_start_address);
    dac_changed_at_frame_start = dac.history().begin_frame(first_line);
    memory_changes_at_start_before = memory_changes_at_frame_start;
    memory_changes_at_frame_start = memory.change_count();
    memory.keep_writes_after(first_line);
    next_frame_started = true;
  }

  // After a write to a register that shapes the picture: a change the beam
  // meets on a shown line of the frame in progress is kept with that line.
  void note_display_register_write(MachineTime now) {
    if (!next_frame_started) {
      return;
    }
    const std::int64_t line = first_line_from(now) - first_line_of_frame(next_frame);
    if (line <= 0 || line >= kShownLines) {
      return;
    }
    // The start address and the preset row scan were taken when the frame
    // began; writes to them show from a later frame.
    DisplayRegisters now_shown = display_registers(latched_start_address);
    now_shown.crtc.start_address_high = shown.crtc.start_address_high;
    now_shown.crtc.start_address_low = shown.crtc.start_address_low;
    now_shown.crtc.preset_row_scan = shown.crtc.preset_row_scan;
    const DisplayRegisters& before =
        register_changes.empty() ? shown : register_changes.back().registers;
    if (draw_alike(now_shown, before)) {
      return;
    }
    if (!register_changes.empty() && register_changes.back().line == line) {
      register_changes.back().registers = now_shown;
    } else {
      register_changes.push_back({static_cast<int>(line), now_shown});
    }
  }

  FrameRegisters presented_registers() const {
    return {presented_shown, presented_register_changes};
  }

  struct FrameChange {
    // False when the picture is the same as the frame before's.
    bool changed = false;
    // The lines in which it may differ from it.
    std::optional<FrameLines> lines;
  };

  // Takes what memory writes changed since the frame before was presented;
  // call it once for every frame.
  FrameChange change_of_frame(std::uint64_t frame) {
    const PlaneChanges written = memory.take_changes();
    // Writes since the frame before began, some of which it may not show.
    PlaneChanges written_since_frame_before = changes_taken_at_frame_before;
    written_since_frame_before.add(written);
    changes_taken_at_frame_before = written;
    if (!presented_any) {
      return {true, FrameLines{}};
    }
    const std::int64_t last_shown_line = first_line_of_frame(frame) + kShownLines - 1;
    // A frame whose registers changed on the way down differs from the next
    // one even when they end where they started.
    const bool changed_everywhere =
        !draw_alike(shown, shown_before) || !register_changes.empty() ||
        registers_changed_in_frame_before || memory.kept_writes_overflowed() ||
        dac_changed_at_frame_start || dac.history().written_by(last_shown_line) ||
        machine::blink_turn_changes_picture(frame, shown, memory.planes());
    const std::vector<PlaneWrite>& writes = memory.kept_writes();
    const bool memory_changed_on_screen =
        memory_changes_at_frame_start != memory_changes_at_start_before ||
        (!writes.empty() && writes.front().first_line <= last_shown_line);
    if (changed_everywhere ||
        (memory_changed_on_screen && written_since_frame_before.character_maps)) {
      return {true, FrameLines{}};
    }
    if (!memory_changed_on_screen) {
      return {};
    }
    // With the registers as they were for the frame before, the layout is its too.
    return {true, written_since_frame_before.cells
                      ? lines_showing(lay_out_scan_lines(shown), *written_since_frame_before.cells)
                      : std::nullopt};
  }

  const FrameImage& picture_of_shown_frame(std::uint64_t frame) {
    if (!picture)
      picture = std::make_unique<FrameImage>();
    if (lines_to_render) {
      const std::int64_t first_line = first_line_of_frame(frame);
      frame_palettes(presented_registers(), dac.history(), first_line, palettes);
      if (memory.kept_writes_overflowed()) {
        render_frame(
            {presented_registers(), memory.planes(), palettes, frame, nullptr, *lines_to_render},
            picture->rgba);
      } else {
        MemoryReplay replay(memory, first_line);
        render_frame(
            {presented_registers(), memory.planes(), palettes, frame, &replay, *lines_to_render},
            picture->rgba);
      }
    }
    lines_to_render.reset();
    return *picture;
  }

  void feed_picture_sources(std::uint64_t frame, const PictureSourceSink& sink) {
    static_assert(std::has_unique_object_representations_v<DisplayRegisters>,
                  "the registers are given as their bytes, so they must have no padding");
    const std::int64_t first_line = first_line_of_frame(frame);
    auto feed = [&sink](const auto& value) {
      sink({reinterpret_cast<const std::uint8_t*>(&value), sizeof value});
    };
    const std::uint8_t blink_phases = (cursor_shown_in_frame(frame) ? 1 : 0) |
                                      (blinking_characters_shown_in_frame(frame) ? 2 : 0);
    feed(blink_phases);
    feed(presented_shown);
    for (const RegisterChange& change : presented_register_changes) {
      feed(change.line);
      feed(change.registers);
    }
    // The colours of every line, which the DAC and the attribute controller make.
    frame_palettes(presented_registers(), dac.history(), first_line, palettes);
    for (const LinePalette& palette : palettes) {
      feed(palette.first_line);
      feed(palette.pixels);
    }
    std::optional<MemoryReplay> at_frame_start;
    if (!memory.kept_writes_overflowed()) {
      at_frame_start.emplace(memory, first_line);
    }
    feed_shown_memory(sink);
    if (!at_frame_start) {
      return;
    }
    for (const PlaneWrite& write : memory.kept_writes()) {
      if (write.first_line - first_line >= kShownLines) {
        break;
      }
      const std::array<std::uint8_t, 6> bytes{
          static_cast<std::uint8_t>(write.first_line - first_line),
          static_cast<std::uint8_t>((write.first_line - first_line) >> 8),
          write.plane,
          static_cast<std::uint8_t>(write.offset),
          static_cast<std::uint8_t>(write.offset >> 8),
          write.after};
      feed(bytes);
    }
  }

  // The memory the presented frame's lines are drawn from, as it stands: the
  // cells of each character row the beam goes through and the character maps
  // the registers select.
  void feed_shown_memory(const PictureSourceSink& sink) const {
    const Planes& planes = memory.planes();
    auto feed_maps = [&](const DisplayRegisters& registers) {
      for (const int map : {registers.sequencer.plain_character_map(),
                            registers.sequencer.bright_character_map()}) {
        sink(std::span<const std::uint8_t>(planes[2]).subspan(
            static_cast<std::size_t>(character_map_base(map)), kCharacterMapBytes));
      }
    };
    auto feed_row = [&](std::uint16_t row_address) {
      std::array<std::uint8_t, kTextColumns * 2> cells{};
      for (int column = 0; column < kTextColumns; ++column) {
        const auto address = static_cast<std::uint16_t>(row_address + column);
        cells[column] = planes[0][address];
        cells[kTextColumns + column] = planes[1][address];
      }
      sink(cells);
    };
    const FrameRegisters registers = presented_registers();
    const DisplayRegisters* current = &registers.at_start;
    feed_maps(*current);
    ScanLineCounter counter(*current);
    std::size_t next_change = 0;
    std::optional<std::uint16_t> fed_row;
    for (int line = 0; line < kShownLines; ++line) {
      while (next_change < registers.changes.size() &&
             registers.changes[next_change].line <= line) {
        current = &registers.changes[next_change++].registers;
        feed_maps(*current);
      }
      const std::uint16_t row_address = counter.source().row_address;
      if (fed_row != row_address) {
        feed_row(row_address);
        fed_row = row_address;
      }
      counter.step(line, current->crtc);
    }
  }

  // What the trace reports of the frame being presented.
  FrameScan scan() const {
    const int split_line = split_line_of_frame(presented_registers());
    const DacColour& colour_0 = dac.history().at_frame_start()[0];
    return {presented_shown.start_address,
            presented_shown.crtc.preset_row_scan_lines(),
            split_line >= 0 ? split_line : presented_shown.crtc.line_compare_line(),
            split_line >= 0,
            {colour_0[0], colour_0[1], colour_0[2]}};
  }

  // The beam has reached the frame's retrace: its registers and memory writes
  // are kept for drawing it, and whatever the program does now belongs to the
  // next frame.
  void end_frame() {
    registers_changed_in_frame_before = !register_changes.empty();
    presented_shown = shown;
    presented_register_changes.swap(register_changes);
    register_changes.clear();
    memory.keep_writes_after(VideoPlanes::kNoFrameInProgress);
    presented_any = true;
    ++next_frame;
    next_frame_started = false;
  }
};

class Vga::Frame final : public PresentedFrame {
 public:
  Frame(State& state, std::uint64_t number, MachineTime time, const State::FrameChange& change)
      : state_(state), number_(number), time_(time), change_(change) {}

  std::uint64_t number() const override { return number_; }
  MachineTime time() const override { return time_; }
  bool changed() const override { return change_.changed; }
  std::optional<FrameLines> changed_lines() const override { return change_.lines; }
  const FrameImage& image() const override { return state_.picture_of_shown_frame(number_); }
  FrameScan scan() const override { return state_.scan(); }
  TextCellView text_cells() const override { return state_.text_cells(number_); }
  void feed_picture_sources(const PictureSourceSink& sink) const override {
    state_.feed_picture_sources(number_, sink);
  }

 private:
  State& state_;
  std::uint64_t number_;
  MachineTime time_;
  State::FrameChange change_;
};

Vga::Vga() : state_(std::make_unique<State>()) {}

Vga::~Vga() = default;

void Vga::reset() {
  // Made again where it stands; its planes come back zeroed (calloc).
  std::destroy_at(state_.get());
  std::construct_at(state_.get());
}

std::uint8_t Vga::read_port(std::uint16_t port, MachineTime now) {
  State& s = *state_;
  switch (port) {
    case kAttributeIndexData:
      return s.attribute_index;
    case kAttributeDataRead:
      return read_register(attribute_register_at(s.attribute, s.attribute_index & 0x1F));
    case kInputStatus0:
      return 0x00;
    case kSequencerIndex:
      return s.sequencer_index;
    case kSequencerData:
      return read_register(register_at(s.sequencer, kSequencerRegisterByIndex, s.sequencer_index));
    case kPelMask:
      return s.dac.pel_mask();
    case kDacState:
      return s.dac.state();
    case kDacWriteIndex:
      return s.dac.write_index();
    case kDacData:
      return s.dac.read_data();
    case kMiscellaneousOutputRead:
      return s.miscellaneous_output;
    case kGraphicsIndex:
      return s.graphics_index;
    case kGraphicsData:
      return read_register(register_at(s.graphics, kGraphicsRegisterByIndex, s.graphics_index));
    default:
      break;
  }
  if (s.crtc_answers_at(port, kCrtcIndexColour)) {
    return s.crtc_index;
  }
  if (s.crtc_answers_at(port, kCrtcDataColour)) {
    return read_register(register_at(s.crtc, kCrtcRegisterByIndex, s.crtc_index));
  }
  if (s.crtc_answers_at(port, kInputStatus1Colour)) {
    return s.input_status_1(now);
  }
  return kUnclaimed;
}

void Vga::write_port(std::uint16_t port, std::uint8_t value, MachineTime now) {
  State& s = *state_;
  switch (port) {
    case kAttributeIndexData:
      s.write_attribute(value);
      s.note_display_register_write(now);
      return;
    case kMiscellaneousOutputWrite:
      s.miscellaneous_output = value;
      return;
    case kSequencerIndex:
      s.sequencer_index = value;
      return;
    case kSequencerData:
      write_register(register_at(s.sequencer, kSequencerRegisterByIndex, s.sequencer_index), value);
      s.note_display_register_write(now);
      return;
    case kPelMask:
      s.dac.set_pel_mask(value);
      s.note_display_register_write(now);
      return;
    case kDacReadIndex:
      s.dac.set_read_index(value);
      return;
    case kDacWriteIndex:
      s.dac.set_write_index(value);
      return;
    case kDacData:
      s.dac.write_data(value, first_line_from(now));
      return;
    case kGraphicsIndex:
      s.graphics_index = value;
      return;
    case kGraphicsData:
      write_register(register_at(s.graphics, kGraphicsRegisterByIndex, s.graphics_index), value);
      return;
    default:
      break;
  }
  if (s.crtc_answers_at(port, kCrtcIndexColour)) {
    s.crtc_index = value;
  } else if (s.crtc_answers_at(port, kCrtcDataColour)) {
    s.write_crtc(value);
    s.note_display_register_write(now);
  }
}

std::uint8_t Vga::read_memory(std::uint32_t address) {
  return state_->memory.read(address, state_->sequencer, state_->graphics);
}

void Vga::write_memory(std::uint32_t address, std::uint8_t value, MachineTime now) {
  state_->memory.write(address, value, state_->sequencer, state_->graphics, first_line_from(now));
}

bool Vga::in_vertical_retrace(MachineTime now) const {
  return in_vertical_retrace_line(scan_line_at(now));
}

void Vga::advance_to(MachineTime now, FrontEnd& front_end) {
  State& s = *state_;
  const std::int64_t line = scan_line_at(now);
  for (;;) {
    const std::int64_t first_line = first_line_of_frame(s.next_frame);
    if (!s.next_frame_started) {
      if (line < first_line) {
        return;
      }
      s.begin_frame();
      continue;
    }
    if (line < first_line + kRetraceStartLine) {
      return;
    }
    // The start address is latched as retrace begins and shows from the
    // next frame on.
    s.latched_start_address = s.crtc.start_address();
    const std::uint64_t number = s.next_frame;
    const State::FrameChange change = s.change_of_frame(number);
    if (change.lines) {
      s.lines_to_render =
          s.lines_to_render ? Spanning(*s.lines_to_render, *change.lines) : *change.lines;
    }
    // The frame is done before the front end sees it, so that an access the
    // front end makes while it looks (a test reading memory) belongs to the
    // next one.
    s.end_frame();
    const Frame frame(s, number, line_start_time(first_line + kRetraceStartLine), change);
    front_end.present(frame);
    s.memory.forget_kept_writes();
  }
}

std::array<std::uint8_t, 4000> Vga::visible_cells() const {
  const State& s = *state_;
  return shown_cells(lay_out_scan_lines(s.display_registers(s.crtc.start_address())),
                     s.memory.planes());
}

void Vga::render(FramePixels rgba) const {
  const State::StillFrame still = state_->still_frame();
  render_frame(state_->input_of(still), rgba);
}

IndexedColours Vga::render_indices(FrameIndices indices) const {
  const State::StillFrame still = state_->still_frame();
  render_frame_indices(state_->input_of(still), indices);
  return indexed_colours(still.palette.pixels);
}

TextCellView Vga::text_cells(std::uint64_t frame_number) const {
  return state_->text_cells(frame_number);
}

DisplayRegisters Vga::display_registers() const {
  return state_->display_registers(state_->crtc.start_address());
}

const DacColours& Vga::dac_colours() const {
  return state_->dac.colours();
}

bool Vga::blink_turn_changes_picture(std::uint64_t frame) const {
  return machine::blink_turn_changes_picture(frame, display_registers(), state_->memory.planes());
}

AdapterRegisters Vga::registers() const {
  return *state_;
}

void Vga::set_registers(const AdapterRegisters& registers) {
  static_cast<AdapterRegisters&>(*state_) = registers;
}

void Vga::set_dac_entries(std::span<const DacColour> entries, std::uint8_t pel_mask) {
  state_->dac.set_entries(entries, first_line_from(0));
  state_->dac.set_pel_mask(pel_mask);
}

void Vga::set_plane_bytes(int plane, std::uint16_t offset, std::span<const std::uint8_t> bytes) {
  state_->memory.set_bytes(plane, offset, bytes);
}

void Vga::fill_plane_bytes(int plane, std::uint16_t offset, std::uint16_t count,
                           std::uint8_t value) {
  state_->memory.fill_bytes(plane, offset, count, value);
}

std::uint8_t Vga::plane_byte(int plane, std::uint16_t offset) const {
  return state_->memory.byte(plane, offset);
}

void Vga::set_plane_byte(int plane, std::uint16_t offset, std::uint8_t value) {
  state_->memory.set_byte(plane, offset, value);
}

}  // namespace vel3::machine
