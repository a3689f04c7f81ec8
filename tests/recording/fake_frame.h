#pragma once

// A presented frame made up by a test: the machine's frame `number`, at the
// time the adapter begins it, showing `image`.

#include <array>
#include <cmath>
#include <cstdint>

#include "machine/frame.h"
#include "machine/text_cells.h"
#include "machine/vga.h"

namespace vel3::frontends {

// The machine time frame `number` begins at, as the adapter keeps it.
inline machine::MachineTime FrameTime(std::uint64_t number) {
  return std::llround(static_cast<double>(number) * machine::Vga::kFramePeriodNs);
}

class FakeFrame final : public machine::PresentedFrame {
 public:
  FakeFrame(std::uint64_t number, const machine::FrameImage& image, bool changed)
      : number_(number), image_(image), changed_(changed) {}
  std::uint64_t number() const override { return number_; }
  machine::MachineTime time() const override { return FrameTime(number_); }
  bool changed() const override { return changed_; }
  const machine::FrameImage& image() const override { return image_; }
  machine::FrameScan scan() const override { return {}; }
  machine::TextCellView text_cells() const override { return {}; }
  void feed_picture_sources(const machine::PictureSourceSink& sink) const override {
    sink(image().rgba);
  }

 private:
  std::uint64_t number_;
  const machine::FrameImage& image_;
  bool changed_;
};

// Paints a rectangle of `image` one opaque colour.
inline void Fill(machine::FrameImage& image, int left, int top, int width, int height,
                 std::array<std::uint8_t, 3> rgb) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      std::uint8_t* pixel =
          &image.rgba[(static_cast<std::size_t>(y) * machine::kFrameWidth + x) * 4];
      pixel[0] = rgb[0];
      pixel[1] = rgb[1];
      pixel[2] = rgb[2];
      pixel[3] = 0xFF;
    }
  }
}

}  // namespace vel3::frontends
