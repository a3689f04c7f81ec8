// The adapter's frame costs: rendering a full, busy text screen (beside a
// copy of as many bytes), presenting
// a changing screen every frame, passing frames over a screen that does not
// change (which renders nothing), and presenting frames during which the
// program rewrites memory while the beam draws them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "machine/frontend.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "machine/vga_timing.h"

namespace vel3::machine {
namespace {

// Asks for every frame's picture, as a window front end does.
class PictureFrontEnd : public FrontEnd {
 public:
  void present(const PresentedFrame& frame) override {
    benchmark::DoNotOptimize(frame.image().rgba.data());
  }
  void synchronize(MachineTime, Keyboard&) override {}
  MachineTime wait_for_key(MachineTime now, Keyboard&, KeyWait) override { return now; }
};

// The adapter as the BIOS leaves it after its mode set, cursor hidden, with
// every cell of text memory a different character and colour, none blinking.
class BusyScreen {
 public:
  BusyScreen() {
    machine_.bios_set_cursor_shape(0x20, 0x07);
    for (int cell = 0; cell < 16384; ++cell) {
      vga().set_plane_byte(0, static_cast<std::uint16_t>(cell),
                           static_cast<std::uint8_t>(cell * 7 + cell / 80));
      vga().set_plane_byte(1, static_cast<std::uint16_t>(cell),
                           static_cast<std::uint8_t>((cell * 13 + 1) & 0x7F));
    }
  }

  Vga& vga() { return machine_.vga(); }

  // Passes the next frame's retrace.
  void present_next_frame() {
    vga().advance_to(line_start_time(first_line_of_frame(frame_++) + kRetraceStartLine),
                     front_end_);
  }
  std::uint64_t next_frame() const { return frame_; }

  // Rewrites text row `row` through the B800h window at machine time `when`
  // of the frame about to be presented, the beam then inside `line`.
  void write_row_during_next_frame(int row, int line, std::uint8_t value) {
    const MachineTime when = line_start_time(first_line_of_frame(frame_) + line) + 1000;
    vga().advance_to(when, front_end_);
    for (int byte = 0; byte < 160; ++byte) {
      vga().write_memory(0xB8000 + static_cast<std::uint32_t>(row * 160 + byte),
                         static_cast<std::uint8_t>(value + byte), when);
    }
  }

 private:
  PictureFrontEnd front_end_;
  Machine machine_{front_end_, {}};
  std::uint64_t frame_ = 1;
};

void BM_RenderBusyScreen(benchmark::State& state) {
  BusyScreen screen;
  const auto image = std::make_unique<FrameImage>();
  for (auto _ : state) {
    screen.vga().render(*image);
    benchmark::DoNotOptimize(image->rgba.data());
  }
}
BENCHMARK(BM_RenderBusyScreen)->Unit(benchmark::kMicrosecond);

// A plain copy of a frame's bytes, the measure the full frame is held to.
void BM_CopyOfAFrame(benchmark::State& state) {
  const auto from = std::make_unique<FrameImage>();
  const auto to = std::make_unique<FrameImage>();
  for (auto _ : state) {
    std::memcpy(to->rgba.data(), from->rgba.data(), kFrameBytes);
    benchmark::DoNotOptimize(to->rgba.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyOfAFrame)->Unit(benchmark::kMicrosecond);

// One cell changes before each frame, so every frame is rendered.
void BM_PresentChangingScreen(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) {
    const std::uint64_t frame = screen.next_frame();
    screen.vga().set_plane_byte(0, static_cast<std::uint16_t>(frame % 2000),
                                static_cast<std::uint8_t>(frame));
    screen.present_next_frame();
  }
}
BENCHMARK(BM_PresentChangingScreen)->Unit(benchmark::kMicrosecond);

// The whole screen (4000 bytes) rewritten while the beam is halfway down:
// every frame is drawn from memory as it stood at each line.
void BM_PresentScreenRewrittenHalfwayDown(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) {
    const auto value = static_cast<std::uint8_t>(screen.next_frame());
    for (int row = 0; row < 25; ++row) {
      screen.write_row_during_next_frame(row, 200, value);
    }
    screen.present_next_frame();
  }
}
BENCHMARK(BM_PresentScreenRewrittenHalfwayDown)->Unit(benchmark::kMicrosecond);

// One row rewritten as the beam reaches each of the 25 rows, as a slide or a
// text writer does: 25 places in the frame where memory changes.
void BM_PresentScreenRewrittenRowByRow(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) {
    const auto value = static_cast<std::uint8_t>(screen.next_frame());
    for (int row = 0; row < 25; ++row) {
      screen.write_row_during_next_frame(row, row * 16 + 8, value);
    }
    screen.present_next_frame();
  }
}
BENCHMARK(BM_PresentScreenRewrittenRowByRow)->Unit(benchmark::kMicrosecond);

void BM_PresentUnchangedScreen(benchmark::State& state) {
  BusyScreen screen;
  screen.present_next_frame();
  for (auto _ : state) {
    screen.present_next_frame();
  }
}
BENCHMARK(BM_PresentUnchangedScreen);

}  // namespace
}  // namespace vel3::machine
