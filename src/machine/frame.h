#pragma once

#include <array>
#include <cstdint>

namespace vel3::machine {

using MachineTime = std::int64_t;

inline constexpr int kFrameWidth = 720;
inline constexpr int kFrameHeight = 400;

// One adapter frame as a monitor shows it: 720x400 pixels, row by row, each
// pixel four bytes in memory order red, green, blue, alpha (alpha always FFh).
struct FrameImage {
  std::array<std::uint8_t, kFrameWidth * kFrameHeight * 4> rgba{};
};

// A frame at the vertical retrace that ends it. The picture is rendered only
// when a front end asks for it, and only when it differs from the previous one.
class PresentedFrame {
 public:
  virtual ~PresentedFrame() = default;
  // Counts frames from power-on, 0 first.
  virtual std::uint64_t number() const = 0;
  // Machine time at which this frame's vertical retrace began.
  virtual MachineTime time() const = 0;
  // False when the picture is the same as the previous frame's.
  virtual bool changed() const = 0;
  virtual const FrameImage& image() const = 0;
};

}  // namespace vel3::machine
