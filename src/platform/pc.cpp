/*
 * Passes port, memory, interrupt flag, BIOS and DOS operations on to the machine from
 * CurrentMachine, so one must be bound before any call. The routines keep no state of their own;
 * the little they add is address arithmetic and enum conversion.
 */
#include "platform/pc.h"

#include "platform/current_machine.h"

namespace vel3::platform {
namespace {

constexpr std::uint16_t kBiosDataSegment = 0x0040;

std::uint32_t LinearAddress(std::uint16_t segment, std::uint16_t offset) {
  // 0040h:0049h gives 0x400 + 0x49 = 0x449. The sum is not wrapped at 20 bits, so FFFFh:FFFFh
  // gives 0x10FFEF.
  return static_cast<std::uint32_t>(segment) * 16u + offset;
}

}  // namespace

std::uint8_t InPort8(std::uint16_t port) {
  return CurrentMachine().in8(port);
}
void OutPort8(std::uint16_t port, std::uint8_t value) {
  CurrentMachine().out8(port, value);
}
void OutPort16(std::uint16_t port, std::uint16_t value) {
  CurrentMachine().out16(port, value);
}

std::uint8_t ReadMem8(std::uint16_t segment, std::uint16_t offset) {
  return CurrentMachine().read8(LinearAddress(segment, offset));
}

void WriteMem8(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  CurrentMachine().write8(LinearAddress(segment, offset), value);
}

std::uint8_t ReadBiosData8(std::uint16_t offset) {
  return ReadMem8(kBiosDataSegment, offset);
}

InterruptState SaveInterruptsAndDisable() {
  machine::Machine& machine = CurrentMachine();
  // Read before the flag is cleared, so pairs can nest: an inner save returns kDisabled, and its
  // restore leaves interrupts off until the outer one.
  const InterruptState saved =
      machine.interrupts_enabled() ? InterruptState::kEnabled : InterruptState::kDisabled;
  machine.set_interrupts_enabled(false);
  return saved;
}

void RestoreInterrupts(InterruptState saved) {
  CurrentMachine().set_interrupts_enabled(saved == InterruptState::kEnabled);
}

void BiosSetVideoMode(std::uint8_t mode) {
  CurrentMachine().bios_set_video_mode(mode);
}

void BiosSetCursorShape(std::uint8_t start_line, std::uint8_t end_line) {
  CurrentMachine().bios_set_cursor_shape(start_line, end_line);
}

// Row and column count from 0 here; MoveCursor and WriteBytes count from 1 and subtract 1 before
// calling.
void BiosSetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  CurrentMachine().bios_set_cursor_position(page, row, column);
}

void BiosSelectPage(std::uint8_t page) {
  CurrentMachine().bios_select_page(page);
}

// WriteBytes sends only the bell this way and puts visible characters straight into video memory.
void BiosWriteTeletype(std::uint8_t character) {
  CurrentMachine().bios_write_teletype(character);
}

void BiosSetDacRegister(std::uint16_t index, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue) {
  CurrentMachine().bios_set_dac_register(index, red, green, blue);
}

// The table must hold count times bytes_per_character bytes: 256 glyphs of 16 bytes need 4096.
void BiosLoadUserFont(const std::uint8_t* table, std::uint16_t count, std::uint16_t first,
                      std::uint8_t block, std::uint8_t bytes_per_character) {
  CurrentMachine().bios_load_user_font(table, count, first, block, bytes_per_character);
}

std::uint8_t BiosCursorRow(std::uint8_t page) {
  return CurrentMachine().bios_cursor_row(page);
}

std::uint8_t BiosCursorColumn(std::uint8_t page) {
  return CurrentMachine().bios_cursor_column(page);
}

// CheckCtrlBreak passes kNone, which empties the type-ahead buffer and reads nothing after it.
void DosFlushKeyboard(DosInput input) {
  // Direct console input's character, if one came, is dropped as the caller asks.
  (void)CurrentMachine().dos_flush_keyboard(static_cast<std::uint8_t>(input));
}

}  // namespace vel3::platform
