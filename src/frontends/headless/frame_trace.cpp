#include "frontends/headless/frame_trace.h"

#include <array>
#include <cinttypes>
#include <cstdio>

#include "machine/vga.h"
#include "machine/vga_registers.h"

namespace vel3::frontends {
namespace {

constexpr std::uint16_t kCrtcIndexPort = 0x3D4;
constexpr std::uint16_t kCrtcDataPort = 0x3D5;
class CrtcReader {
 public:
  CrtcReader(machine::Vga& vga, machine::MachineTime now)
      : vga_(vga), now_(now), saved_index_(vga.read_port(kCrtcIndexPort, now)) {}
  ~CrtcReader() { vga_.write_port(kCrtcIndexPort, saved_index_, now_); }
  CrtcReader(const CrtcReader&) = delete;
  CrtcReader& operator=(const CrtcReader&) = delete;

  // Every CRTC register, in the adapter's own layout.
  machine::CrtcRegisters read_all() {
    machine::CrtcRegisters registers;
    for (std::size_t index = 0; index < machine::kCrtcRegisterByIndex.size(); ++index) {
      vga_.write_port(kCrtcIndexPort, static_cast<std::uint8_t>(index), now_);
      registers.*machine::kCrtcRegisterByIndex[index] = vga_.read_port(kCrtcDataPort, now_);
    }
    return registers;
  }

 private:
  machine::Vga& vga_;
  machine::MachineTime now_;
  std::uint8_t saved_index_;
};

}  // namespace

std::uint64_t HashFrame(const machine::FrameImage& image) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::uint8_t byte : image.rgba) {
    hash = (hash ^ byte) * 0x100000001B3ull;
  }
  return hash;
}

std::string TraceLine(const machine::PresentedFrame& frame, machine::Vga& vga,
                      std::uint64_t frame_hash) {
  const machine::CrtcRegisters crtc = CrtcReader(vga, frame.time()).read_all();
  std::array<char, 128> line{};
  std::snprintf(line.data(), line.size(),
                "%" PRId64 ".%03" PRId64 " start=%04X preset=%d compare=%d hash=%016" PRIX64,
                frame.time() / 1'000'000, frame.time() / 1'000 % 1'000,
                unsigned{crtc.start_address()}, crtc.preset_row_scan_lines(),
                crtc.line_compare_line(), frame_hash);
  return line.data();
}

}  // namespace vel3::frontends
