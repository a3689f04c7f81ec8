#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace vel3::machine {

class TextCellView;

using MachineTime = std::int64_t;

inline constexpr int kFrameWidth = 720;
inline constexpr int kFrameHeight = 400;

inline constexpr std::size_t kFrameBytes = std::size_t{kFrameWidth} * kFrameHeight * 4;

// The pixels of one adapter frame as a monitor shows it: 720x400, row by row,
// each pixel four bytes in memory order red, green, blue, alpha (alpha always
// FFh).
using FramePixels = std::span<std::uint8_t, kFrameBytes>;

// A frame as one byte a pixel, row by row (see render_frame_indices).
inline constexpr std::size_t kFramePixelCount = std::size_t{kFrameWidth} * kFrameHeight;
using FrameIndices = std::span<std::uint8_t, kFramePixelCount>;

struct FrameImage {
  std::array<std::uint8_t, kFrameBytes> rgba{};
};

// Lines `first` to `last` of a frame, both included; all of them unless told.
struct FrameLines {
  int first = 0;
  int last = kFrameHeight - 1;

  bool operator==(const FrameLines&) const = default;
};

// How the beam drew a frame: the CRTC start address and preset row scan it
// began with, where it split (the shown line after which it started over at
// address 0) or, when it did not, the line compare value it began with, and
// DAC entry 0 (red, green, blue, 0-63 each) at its first line.
struct FrameScan {
  std::uint16_t start_address = 0;
  int preset_row_scan = 0;
  int compare_line = 0;
  bool split = false;
  std::array<std::uint8_t, 3> first_line_dac_0{};
};

// Receives, piece by piece, the bytes a frame's picture is drawn from.
using PictureSourceSink = std::function<void(std::span<const std::uint8_t>)>;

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
  // The lines in which the picture may differ from the previous frame's, so
  // that a front end need look at no other; none when it is the same (even
  // where changed() cannot tell: a write to cells no line shows).
  virtual std::optional<FrameLines> changed_lines() const {
    return changed() ? std::optional<FrameLines>(FrameLines{}) : std::nullopt;
  }
  virtual const FrameImage& image() const = 0;
  virtual FrameScan scan() const = 0;
  // The frame's screen as cells (see text_cells.h), for front ends that draw
  // cells instead of pixels; it holds while the frame does.
  virtual TextCellView text_cells() const = 0;
  // Gives `sink` everything the picture is drawn from, at a small part of the
  // cost of drawing it: frames that give the same bytes show the same
  // picture (the converse need not hold: a glyph no cell uses is given too).
  virtual void feed_picture_sources(const PictureSourceSink& sink) const = 0;
};

}  // namespace vel3::machine
