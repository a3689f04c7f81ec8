#pragma once

// The adapter, BIOS and DOS operations the magazine code drives itself, each
// one thin call into the machine the program runs on, named after what it is
// on the real PC (an `out`, an int 10h function, a BIOS data area byte).

#include <cstdint>

namespace vel3::platform {

// --- I/O ports -----------------------------------------------------------------
std::uint8_t InPort8(std::uint16_t port);
void OutPort8(std::uint16_t port, std::uint8_t value);
// The low byte to port, the high byte to port + 1 (index, then value).
void OutPort16(std::uint16_t port, std::uint16_t value);

// --- Memory at segment:offset ---------------------------------------------------
std::uint8_t ReadMem8(std::uint16_t segment, std::uint16_t offset);
void WriteMem8(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);

// --- BIOS data area, segment 0040h ------------------------------------------------
inline constexpr std::uint16_t kBiosVideoMode = 0x49;        // 7 on a monochrome adapter
inline constexpr std::uint16_t kBiosRowsMinusOne = 0x84;     // rows on screen less one
inline constexpr std::uint16_t kBiosCharacterHeight = 0x85;  // scan lines per character
std::uint8_t ReadBiosData8(std::uint16_t offset);

// --- Processor interrupt flag (pushf / cli / popf) -------------------------------
enum class InterruptState : bool { kDisabled = false, kEnabled = true };
InterruptState SaveInterruptsAndDisable();
void RestoreInterrupts(InterruptState saved);

// --- Video BIOS, interrupt 10h -----------------------------------------------------
void BiosSetVideoMode(std::uint8_t mode);                                              // 00h
void BiosSetCursorShape(std::uint8_t start_line, std::uint8_t end_line);               // 01h
void BiosSetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column);  // 02h
void BiosSelectPage(std::uint8_t page);                                                // 05h
void BiosWriteTeletype(std::uint8_t character);                                        // 0Eh
void BiosSetDacRegister(std::uint16_t index, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue);  // 10h/10h
// 11h/10h: `count` glyphs of `bytes_per_character` bytes from `table`, from
// character `first`, into font block `block`.
void BiosLoadUserFont(const std::uint8_t* table, std::uint16_t count, std::uint16_t first,
                      std::uint8_t block, std::uint8_t bytes_per_character);
// The cursor of a page as the BIOS keeps it, 0-based.
std::uint8_t BiosCursorRow(std::uint8_t page);
std::uint8_t BiosCursorColumn(std::uint8_t page);

// --- DOS, interrupt 21h -----------------------------------------------------------
// The input function that runs after function 0Ch has emptied the type-ahead buffer.
enum class DosInput : std::uint8_t {
  kNone = 0x00,
  kDirectConsoleInput = 0x06,  // with DL = FFh: reads without waiting; the result is dropped
};
void DosFlushKeyboard(DosInput input);

}  // namespace vel3::platform
