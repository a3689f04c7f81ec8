#include "frontends/headless/frame_trace.h"

#include <array>
#include <cinttypes>
#include <cstdio>

#include <xxhash.h>

#include "machine/vga.h"
#include "machine/vga_registers.h"

namespace vel3::frontends {

std::uint64_t HashFrame(const machine::FrameImage& image) {
  return XXH3_64bits(image.rgba.data(), image.rgba.size());
}

std::string TraceLine(const machine::PresentedFrame& frame, const machine::Vga& vga,
                      std::uint64_t frame_hash) {
  const machine::CrtcRegisters crtc = vga.display_registers().crtc;
  const machine::DacColour& colour_0 = vga.dac_colours()[0];
  std::array<char, 160> line{};
  std::snprintf(line.data(), line.size(),
                "%" PRId64 ".%03" PRId64
                " start=%04X preset=%d compare=%d dac0=%d,%d,%d hash=%016" PRIX64,
                frame.time() / 1'000'000, frame.time() / 1'000 % 1'000,
                unsigned{crtc.start_address()}, crtc.preset_row_scan_lines(),
                crtc.line_compare_line(), colour_0[0], colour_0[1], colour_0[2], frame_hash);
  return line.data();
}

}  // namespace vel3::frontends
