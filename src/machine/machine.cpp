/*
 * Carries out the emulated PC's port, memory, BIOS and DOS operations on one shared State and
 * moves machine time on as they cost. Port and adapter memory accesses do their work and then
 * charge for it, BIOS and DOS calls charge first, and waits go through advance_to. When time
 * reaches next_frame_event, either route lets the adapter catch up, gives the front end a turn and
 * finds the following event. Keys pushed in that turn are there for the keyboard services to find.
 */
#include "machine/machine.h"

#include <algorithm>
#include <utility>

#include "machine/bios_data_area.h"
#include "machine/dos_files.h"
#include "machine/frame_schedule.h"
#include "machine/frontend.h"
#include "machine/keyboard.h"
#include "machine/timing.h"
#include "machine/vga.h"
#include "machine/video_bios.h"

namespace vel3::machine {
namespace {

constexpr std::uint32_t kAdapterWindowStart = 0xA0000;
// The end is exclusive: BFFFFh is the last address the adapter answers.
constexpr std::uint32_t kAdapterWindowEnd = 0xC0000;
constexpr MachineTime kNanosecondsPerMillisecond = 1'000'000;
// A front end that answers a blocking key wait with no key and no later time
// still lets this much machine time pass before the keyboard is looked at
// again, so that the wait cannot spin without time moving on.
constexpr MachineTime kIdleKeyWaitNs = kNanosecondsPerMillisecond;
constexpr std::uint8_t kDirectConsoleInput = 0x06;

}  // namespace

struct Machine::State {
  // Machine::state_ is not set until this constructor has returned, so nothing built here may call
  // back into `machine` yet. Only the access costs are scaled by speed_factor; wait_ms and the
  // idle key wait keep their length.
  State(Machine& machine, FrontEnd& front_end, MachineOptions options)
      : front_end(front_end),
        costs(ScaledCosts(kPeriodPcCosts, options.speed_factor)),
        video_bios(machine),
        files(DosDrives{.current_directory = options.current_directory,
                        .drive_c = options.drive_c}) {}

  // Every access charges its cost after it has happened; when the cost
  // carries machine time over a frame start or a retrace, the adapter hears
  // of it before the next access, so each frame sees exactly the accesses
  // made before it.
  void charge(std::int64_t cost_ns) {
    now += cost_ns;
    // An event exactly at `now` counts as reached. NextFrameEvent then gives a strictly later one,
    // so the same event is not passed twice.
    if (now >= next_frame_event)
      pass_frame_events();
  }

  void pass_frame_events() {
    vga.advance_to(now, front_end);
    front_end.synchronize(now, keyboard);
    next_frame_event = NextFrameEvent(now);
  }

  // Stops at each frame event on the way, so a long wait still gives the front end every frame in
  // turn. With events at 10 and 20 and a target of 25, `now` goes to 10, 20 and then 25. A target
  // already in the past leaves the time as it is.
  void advance_to(MachineTime target) {
    while (next_frame_event <= target) {
      now = std::max(now, next_frame_event);
      pass_frame_events();
    }
    now = std::max(now, target);
  }

  // Held by reference, so the front end must outlive the machine.
  FrontEnd& front_end;
  AccessCosts costs;
  Vga vga;
  Keyboard keyboard;
  BiosDataArea data_area;
  VideoBios video_bios;
  DosFiles files;
  MachineTime now = 0;
  // Must lie after `now` whenever an access begins, because charge() compares against nothing
  // else.
  MachineTime next_frame_event = 0;
  bool interrupts_enabled = true;
  std::function<void(std::uint16_t, std::uint8_t)> port_write_observer;
};

Machine::Machine(FrontEnd& front_end, MachineOptions options)
    : state_(std::make_unique<State>(*this, front_end, std::move(options))) {
  reset();
}

// Defined here because unique_ptr can destroy State only where the type is complete.
Machine::~Machine() = default;

// Removes the break hook but keeps the port write observer, so a tracing tool goes on seeing
// writes after a reset.
void Machine::reset() {
  State& s = *state_;
  s.vga.reset();
  s.keyboard.clear();
  s.keyboard.set_break_hook(nullptr);
  s.data_area.clear();
  s.video_bios.reset();
  s.files.close_all();
  s.interrupts_enabled = true;
  s.now = 0;
  // The event must be set back along with the clock; one left from a long run would hold off every
  // frame until time reached it again.
  s.next_frame_event = NextFrameEvent(0);

  // The power-on self test leaves the adapter in mode 3. It runs before
  // machine time starts, and frame 0 starts with its result.
  s.video_bios.start_in_mode_3();
  s.vga.advance_to(0, s.front_end);
}

// --- I/O ports ---------------------------------------------------------------

std::uint8_t Machine::in8(std::uint16_t port) {
  // The adapter answers for the time before this read's cost. As each read moves time on, a loop
  // that polls a port for a retrace comes to its end.
  const std::uint8_t value = state_->vga.read_port(port, state_->now);
  state_->charge(state_->costs.port_ns);
  return value;
}

void Machine::out8(std::uint16_t port, std::uint8_t value) {
  if (state_->port_write_observer)
    state_->port_write_observer(port, value);
  state_->vga.write_port(port, value, state_->now);
  state_->charge(state_->costs.port_ns);
}

// The low byte must go first: on an index and data port pair it selects the register that the high
// byte then fills. Writing 0E0Ah to port 3D4h sends 0Ah to 3D4h and 0Eh to 3D5h, and costs two
// port accesses.
void Machine::out16(std::uint16_t port, std::uint16_t value) {
  out8(port, static_cast<std::uint8_t>(value));
  out8(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

// --- Memory ------------------------------------------------------------------

std::uint8_t Machine::read8(std::uint32_t address) {
  if (address >= kAdapterWindowStart && address < kAdapterWindowEnd) {
    const std::uint8_t value = state_->vga.read_memory(address);
    state_->charge(state_->costs.video_memory_byte_ns);
    return value;
  }
  // The BIOS data area is addressed by offset from its base and costs no machine time. Addresses
  // outside both ranges read as 0, and writes to them are dropped.
  if (BiosDataArea::Contains(address)) {
    return state_->data_area.read8(
        static_cast<std::uint16_t>(address - BiosDataArea::kBaseAddress));
  }
  return 0;
}

void Machine::write8(std::uint32_t address, std::uint8_t value) {
  if (address >= kAdapterWindowStart && address < kAdapterWindowEnd) {
    state_->vga.write_memory(address, value, state_->now);
    state_->charge(state_->costs.video_memory_byte_ns);
  } else if (BiosDataArea::Contains(address)) {
    state_->data_area.write8(static_cast<std::uint16_t>(address - BiosDataArea::kBaseAddress),
                             value);
  }
}

// --- Interrupt flag ------------------------------------------------------------

bool Machine::interrupts_enabled() const {
  return state_->interrupts_enabled;
}
// Only stores the flag; frame events and key delivery go on whether it is set or not.
void Machine::set_interrupts_enabled(bool enabled) {
  state_->interrupts_enabled = enabled;
}

// --- Video BIOS ------------------------------------------------------------------

void Machine::bios_set_video_mode(std::uint8_t mode) {
  // The cost comes before the work, so a frame event that it crosses is passed with the adapter
  // still in the old mode. The video services below keep the same order.
  state_->charge(state_->costs.service_call_ns);
  state_->video_bios.set_video_mode(mode);
}

void Machine::bios_set_cursor_shape(std::uint8_t start_line, std::uint8_t end_line) {
  state_->charge(state_->costs.service_call_ns);
  state_->video_bios.set_cursor_shape(start_line, end_line);
}

void Machine::bios_set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  state_->charge(state_->costs.service_call_ns);
  state_->video_bios.set_cursor_position(page, row, column);
}

void Machine::bios_select_page(std::uint8_t page) {
  state_->charge(state_->costs.service_call_ns);
  state_->video_bios.select_page(page);
}

void Machine::bios_write_teletype(std::uint8_t character) {
  state_->charge(state_->costs.service_call_ns);
  state_->video_bios.write_teletype(character);
}

void Machine::bios_set_dac_register(std::uint16_t index, std::uint8_t red, std::uint8_t green,
                                    std::uint8_t blue) {
  state_->charge(state_->costs.service_call_ns);
  state_->video_bios.set_dac_register(index, red, green, blue);
}

// `table` points into host memory and is not a machine address, so the glyphs are not fetched
// through read8.
void Machine::bios_load_user_font(const std::uint8_t* table, std::uint16_t count,
                                  std::uint16_t first, std::uint8_t block,
                                  std::uint8_t bytes_per_character) {
  state_->charge(state_->costs.service_call_ns);
  state_->video_bios.load_user_font(table, count, first, block, bytes_per_character);
}

std::uint8_t Machine::bios_cursor_row(std::uint8_t page) {
  state_->charge(state_->costs.service_call_ns);
  return state_->video_bios.cursor_row(page);
}

std::uint8_t Machine::bios_cursor_column(std::uint8_t page) {
  state_->charge(state_->costs.service_call_ns);
  return state_->video_bios.cursor_column(page);
}

// Charges nothing, so a front end can ask at any moment without moving machine time.
std::uint64_t Machine::bells_rung() const {
  return state_->video_bios.bells_rung();
}

// --- Keyboard BIOS -------------------------------------------------------------------

KeyStroke Machine::bios_read_key() {
  State& s = *state_;
  s.charge(s.costs.service_call_ns);
  while (s.keyboard.empty()) {
    const MachineTime resume = s.front_end.wait_for_key(s.now, s.keyboard, KeyWait::kBlocking);
    // The buffer is looked at again after the front end's answer. If it is still empty, time moves
    // at least 1 ms; if a key came, a `resume` no later than `now` costs nothing. Frame events
    // crossed here may bring keys too.
    s.advance_to(std::max(resume, s.keyboard.empty() ? s.now + kIdleKeyWaitNs : s.now));
    s.front_end.synchronize(s.now, s.keyboard);
  }
  // The loop ends only with a key in the buffer, so pop() has one to give.
  return *s.keyboard.pop();
}

std::optional<KeyStroke> Machine::bios_peek_key() {
  State& s = *state_;
  s.charge(s.costs.service_call_ns);
  if (s.keyboard.empty()) {
    // Unlike the blocking read, this asks once and sets no least advance. The peek comes
    // afterwards, so a key pushed during the test is reported at once.
    s.advance_to(s.front_end.wait_for_key(s.now, s.keyboard, KeyWait::kTest));
  }
  return s.keyboard.peek();
}

void Machine::set_port_write_observer(std::function<void(std::uint16_t, std::uint8_t)> observer) {
  state_->port_write_observer = std::move(observer);
}

void Machine::set_break_hook(std::function<void()> hook) {
  state_->keyboard.set_break_hook(std::move(hook));
}

// --- DOS ------------------------------------------------------------------------------

std::optional<std::uint8_t> Machine::dos_flush_keyboard(std::uint8_t input_function) {
  State& s = *state_;
  s.charge(s.costs.service_call_ns);
  // Clearing follows the charge, so keys that the front end pushes at a frame event crossed by
  // this call are discarded as well.
  s.keyboard.clear();
  if (input_function != kDirectConsoleInput)
    return std::nullopt;
  // Direct console input with DL = FFh takes a key only if one is there; it
  // never waits, so the front end is not asked for one.
  const std::optional<KeyStroke> key = s.keyboard.pop();
  if (!key)
    return std::nullopt;
  return key->character;
}

DosError Machine::dos_open(std::string_view name, OpenMode mode, FileHandle& handle) {
  // Each DOS file call costs the same service time whether it succeeds or fails, and a read costs
  // no more for a larger `count`.
  state_->charge(state_->costs.service_call_ns);
  return state_->files.open(name, mode, handle);
}

DosError Machine::dos_read(FileHandle handle, std::uint8_t* destination, std::uint16_t count,
                           std::uint16_t& bytes_read) {
  state_->charge(state_->costs.service_call_ns);
  return state_->files.read(handle, destination, count, bytes_read);
}

DosError Machine::dos_file_size(FileHandle handle, std::uint32_t& size) {
  state_->charge(state_->costs.service_call_ns);
  return state_->files.size(handle, size);
}

DosError Machine::dos_file_position(FileHandle handle, std::uint32_t& position) {
  state_->charge(state_->costs.service_call_ns);
  return state_->files.position(handle, position);
}

DosError Machine::dos_close(FileHandle handle) {
  state_->charge(state_->costs.service_call_ns);
  return state_->files.close(handle);
}

// --- Time ---------------------------------------------------------------------------------

MachineTime Machine::now() const {
  return state_->now;
}

void Machine::wait_ms(std::uint32_t milliseconds) {
  State& s = *state_;
  // The product is 64-bit: 5000 ms is 5,000,000,000 ns, more than 32 bits hold.
  s.advance_to(s.now + static_cast<MachineTime>(milliseconds) * kNanosecondsPerMillisecond);
  // Gives the front end a turn at the end of the wait, even when no frame event was crossed or the
  // wait was 0 ms.
  s.front_end.synchronize(s.now, s.keyboard);
}

// Calls made on the devices through these references do not pass through charge(), so by
// themselves they do not move the clock.
Vga& Machine::vga() {
  return state_->vga;
}
Keyboard& Machine::keyboard() {
  return state_->keyboard;
}
FrontEnd& Machine::front_end() {
  return state_->front_end;
}
BiosDataArea& Machine::bios_data_area() {
  return state_->data_area;
}

}  // namespace vel3::machine
