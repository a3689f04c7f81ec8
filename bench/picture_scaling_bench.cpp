// Sharp scaling of a frame in software: a whole 720x400 frame to the sizes of
// a 4:3 picture on common screens and to whole screens, and the few changed
// lines of a frame, as the window front end makes them when it draws in
// software. A copy of as many bytes as the output holds stands beside them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "picture/sharp_scaling.h"

namespace vel3::frontends {
namespace {

constexpr picture::PixelSize kFrame{720, 400};

std::vector<std::uint8_t> BusyFrame() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kFrame.width) * kFrame.height * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  return rgba;
}

void WholeFrame(benchmark::State& state) {
  const picture::PixelSize target{static_cast<int>(state.range(0)),
                                  static_cast<int>(state.range(1))};
  const std::vector<std::uint8_t> frame = BusyFrame();
  picture::SharpScaler scaler(kFrame, target, 4);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(target.width) * target.height * 4);
  for (auto _ : state) {
    scaler.scale_lines({frame.data(), kFrame, 4}, {0, kFrame.height - 1}, out.data(), 0);
    benchmark::DoNotOptimize(out.data());
  }
}
// Fullscreen at 1366x768, a 1366x1024 screen, 1920x1080, the picture's 4:3 on
// it, and a whole 4K screen.
void ScreenSizes(benchmark::internal::Benchmark* benchmark) {
  for (const picture::PixelSize size :
       {picture::PixelSize{720, 540}, picture::PixelSize{1024, 768}, picture::PixelSize{1366, 1024},
        picture::PixelSize{1440, 1080}, picture::PixelSize{1920, 1080},
        picture::PixelSize{2880, 2160}, picture::PixelSize{3840, 2160}})
    benchmark->Args({size.width, size.height});
  benchmark->Unit(benchmark::kMillisecond);
}
BENCHMARK(WholeFrame)->Apply(ScreenSizes);

void CopyOfTheOutput(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * state.range(1) * 4;
  const std::vector<std::uint8_t> from(bytes, 0x5A);
  std::vector<std::uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(CopyOfTheOutput)->Apply(ScreenSizes);

// One text row (16 lines) changed, at 1080 lines.
void OneTextRow(benchmark::State& state) {
  const picture::PixelSize target{1440, 1080};
  const std::vector<std::uint8_t> frame = BusyFrame();
  picture::SharpScaler scaler(kFrame, target, 4);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(target.width) * target.height * 4);
  scaler.scale_lines({frame.data(), kFrame, 4}, {0, kFrame.height - 1}, out.data(), 0);
  for (auto _ : state) {
    scaler.scale_lines({frame.data(), kFrame, 4}, {192, 207}, out.data(), 0);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(OneTextRow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vel3::frontends
