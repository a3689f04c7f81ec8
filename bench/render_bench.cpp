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

// Every cell of text memory a different character and colour, none blinking,
// on the adapter as the BIOS leaves it after its mode set, cursor hidden.
void fill_busy_screen(Machine& machine) {
  machine.bios_set_cursor_shape(0x20, 0x07);
  for (int cell = 0; cell < 16384; ++cell) {
    machine.vga().set_plane_byte(0, static_cast<std::uint16_t>(cell),
                                 static_cast<std::uint8_t>(cell * 7 + cell / 80));
    machine.vga().set_plane_byte(1, static_cast<std::uint16_t>(cell),
                                 static_cast<std::uint8_t>((cell * 13 + 1) & 0x7F));
  }
}

MachineTime frame_retrace(std::uint64_t frame) {
  return line_start_time(first_line_of_frame(frame) + kRetraceStartLine);
}

void BM_RenderBusyScreen(benchmark::State& state) {
  PictureFrontEnd front_end;
  Machine machine(front_end, {});
  fill_busy_screen(machine);
  const auto image = std::make_unique<FrameImage>();
  for (auto _ : state) {
    machine.vga().render(*image);
    benchmark::DoNotOptimize(image->rgba.data());
  }
}
BENCHMARK(BM_RenderBusyScreen)->Unit(benchmark::kMicrosecond);

void BM_PresentChangingScreen(benchmark::State& state) {
  PictureFrontEnd front_end;
  Machine machine(front_end, {});
  fill_busy_screen(machine);
  Vga& vga = machine.vga();
  std::uint64_t frame = 1;
  for (auto _ : state) {
    vga.set_plane_byte(0, static_cast<std::uint16_t>(frame % 2000),
                       static_cast<std::uint8_t>(frame));
    vga.advance_to(frame_retrace(frame++), front_end);
  }
}
BENCHMARK(BM_PresentChangingScreen)->Unit(benchmark::kMicrosecond);

void BM_PresentUnchangedScreen(benchmark::State& state) {
  PictureFrontEnd front_end;
  Machine machine(front_end, {});
  fill_busy_screen(machine);
  Vga& vga = machine.vga();
  std::uint64_t frame = 1;
  vga.advance_to(frame_retrace(frame++), front_end);
  for (auto _ : state) {
    vga.advance_to(frame_retrace(frame++), front_end);
  }
}
BENCHMARK(BM_PresentUnchangedScreen);

}  // namespace
}  // namespace vel3::machine
