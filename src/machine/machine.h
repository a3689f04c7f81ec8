#pragma once

// The emulated PC that the magazine code runs on: a VGA adapter reached through
// its ports and its memory window, a video BIOS, the BIOS data area, the
// keyboard's type-ahead buffer, the DOS services the program needs, and a clock.
//
// Everything a program does costs machine time (see timing.h); waits advance it
// further. Whenever machine time passes a vertical retrace the adapter's frame
// goes to the front end, and whenever the program waits the front end is given
// the chance to deliver input and to keep machine time in step with its clock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vel3::machine {

class BiosDataArea;
class FrontEnd;
class Keyboard;
class Vga;

// Machine time, in nanoseconds since power-on.
using MachineTime = std::int64_t;

struct KeyStroke {
  std::uint8_t scan_code = 0;
  std::uint8_t character = 0;

  bool operator==(const KeyStroke&) const = default;
};

// DOS error numbers that file operations can report.
enum class DosError : std::uint16_t {
  kNone = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  // A device error is reported the way the program's runtime reports one: 150
  // plus the device's critical-error code. The host file system gives only
  // read errors, which count as a general failure (code 12).
  kDeviceGeneralFailure = 162,
};

enum class OpenMode : std::uint8_t { kReadOnly = 0, kReadWrite = 2 };

using FileHandle = std::uint16_t;

struct MachineOptions {
  // Host folder that stands for the DOS current directory.
  std::filesystem::path current_directory = ".";
  // Host folder that drive C: maps to; without one, paths on C: are not found.
  std::optional<std::filesystem::path> drive_c;
  // How many times faster than the calibrated period PC the hardware accesses
  // are (2.0: every access costs half the machine time). Waits are not scaled.
  double speed_factor = 1.0;
};

class Machine {
 public:
  Machine(FrontEnd& front_end, MachineOptions options);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Power-on: adapter in mode 3 as the BIOS leaves it after POST, empty keyboard
  // buffer, no open files, machine time 0.
  void reset();

  // --- I/O ports -----------------------------------------------------------
  std::uint8_t in8(std::uint16_t port);
  void out8(std::uint16_t port, std::uint8_t value);
  // A 16-bit write: the low byte to port, the high byte to port + 1.
  void out16(std::uint16_t port, std::uint16_t value);
  // Sees every port write before the adapter does, the BIOS's own included
  // (for tests and tracing tools); an empty function removes it.
  void set_port_write_observer(
      std::function<void(std::uint16_t port, std::uint8_t value)> observer);

  // --- Memory: real-mode linear addresses (segment * 16 + offset) -----------
  std::uint8_t read8(std::uint32_t address);
  void write8(std::uint32_t address, std::uint8_t value);

  // --- Processor interrupt flag (cli / sti / pushf-popf) ---------------------
  bool interrupts_enabled() const;
  void set_interrupts_enabled(bool enabled);

  // --- Video BIOS, interrupt 10h ---------------------------------------------
  void bios_set_video_mode(std::uint8_t mode);                                              // 00h
  void bios_set_cursor_shape(std::uint8_t start_line, std::uint8_t end_line);               // 01h
  void bios_set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column);  // 02h
  void bios_select_page(std::uint8_t page);                                                 // 05h
  void bios_write_teletype(std::uint8_t character);  // 0Eh (bell)
  void bios_set_dac_register(std::uint16_t index, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue);  // 10h/10h
  // 11h/10h: loads `count` glyphs of `bytes_per_character` bytes from `table`,
  // starting at character `first`, into font block `block`, and sets the
  // character height from `bytes_per_character`.
  void bios_load_user_font(const std::uint8_t* table, std::uint16_t count, std::uint16_t first,
                           std::uint8_t block, std::uint8_t bytes_per_character);
  // The cursor of `page` as the BIOS keeps it (0-based row and column).
  std::uint8_t bios_cursor_row(std::uint8_t page);
  std::uint8_t bios_cursor_column(std::uint8_t page);

  // --- Keyboard BIOS, interrupt 16h ------------------------------------------
  // 00h: waits for a keystroke and removes it from the buffer.
  KeyStroke bios_read_key();
  // 01h: the next keystroke without removing it, if one is waiting.
  std::optional<KeyStroke> bios_peek_key();
  // Ctrl-Break calls this hook the moment it is pressed.
  void set_break_hook(std::function<void()> hook);

  // --- DOS, interrupt 21h ------------------------------------------------------
  // 0Ch: empties the type-ahead buffer, then runs input function 00h (none) or
  // 06h with DL = FFh (direct console input without waiting; the result is
  // returned so the caller may drop it).
  std::optional<std::uint8_t> dos_flush_keyboard(std::uint8_t input_function);
  // 3Dh: opens an existing file. Names are matched without regard to case.
  DosError dos_open(std::string_view name, OpenMode mode, FileHandle& handle);
  // 3Fh: reads up to `count` bytes; `bytes_read` says how many arrived.
  DosError dos_read(FileHandle handle, std::uint8_t* destination, std::uint16_t count,
                    std::uint16_t& bytes_read);
  DosError dos_file_size(FileHandle handle, std::uint32_t& size);
  DosError dos_file_position(FileHandle handle, std::uint32_t& position);
  // 3Eh
  DosError dos_close(FileHandle handle);

  // --- Time ---------------------------------------------------------------------
  MachineTime now() const;
  // Busy-waits `milliseconds` of machine time (0 returns at once).
  void wait_ms(std::uint32_t milliseconds);

  // How often the bell has rung (teletype 07h) since power-on, for front ends
  // that sound it.
  std::uint64_t bells_rung() const;

  // The devices themselves, for front ends and tests.
  Vga& vga();
  Keyboard& keyboard();
  FrontEnd& front_end();
  BiosDataArea& bios_data_area();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vel3::machine
