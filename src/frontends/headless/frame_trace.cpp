/*
 * Condenses a presented frame into a hash of its picture sources and a line of text; the line
 * takes the hash as an argument and does not compute it.
 */
#include "frontends/headless/frame_trace.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <span>

#include <xxhash.h>

namespace vel3::frontends {

std::uint64_t HashFrame(const machine::PresentedFrame& frame) {
  const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(),
                                                                              XXH3_freeState);
  XXH3_64bits_reset(state.get());
  // The sources are hashed piece by piece, without being joined first; their order counts, but
  // where one piece ends does not.
  frame.feed_picture_sources([&state](std::span<const std::uint8_t> bytes) {
    XXH3_64bits_update(state.get(), bytes.data(), bytes.size());
  });
  return XXH3_64bits_digest(state.get());
}

std::string TraceLine(const machine::PresentedFrame& frame, std::uint64_t frame_hash) {
  const machine::FrameScan scan = frame.scan();
  std::array<char, 160> line{};
  // The time is in nanoseconds and cut, not rounded: 16683950 prints as 16.683.
  std::snprintf(
      line.data(), line.size(),
      "%" PRId64 ".%03" PRId64 " start=%04X preset=%d compare=%d dac0=%d,%d,%d hash=%016" PRIX64,
      frame.time() / 1'000'000, frame.time() / 1'000 % 1'000, unsigned{scan.start_address},
      scan.preset_row_scan, scan.compare_line, scan.first_line_dac_0[0], scan.first_line_dac_0[1],
      scan.first_line_dac_0[2], frame_hash);
  return line.data();
}

}  // namespace vel3::frontends
