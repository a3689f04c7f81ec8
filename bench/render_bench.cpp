// The adapter's frame costs: rendering a full, busy text screen, presenting
// a changing screen every frame, and passing frames over a screen that does
// not change (which renders nothing).

#include <benchmark/benchmark.h>

#include <cstdint>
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
