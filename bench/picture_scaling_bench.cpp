// Sharp scaling of a frame in software: a whole 720x400 frame to the sizes of
// a 4:3 picture on common screens, and the few changed lines of a frame, as
// the window front end makes them when it draws in software.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "frontends/picture_scaling/sharp_scaling.h"

namespace vel3::frontends {
namespace {

constexpr PixelSize kFrame{720, 400};

std::vector<std::uint8_t> BusyFrame() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kFrame.width) * kFrame.height * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  return rgba;
}

void WholeFrame(benchmark::State& state) {
  const PixelSize target{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  const std::vector<std::uint8_t> frame = BusyFrame();
  SharpScaler scaler(kFrame, target, 4);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(target.width) * target.height * 4);
  for (auto _ : state) {
    scaler.scale_lines({frame.data(), kFrame, 4}, {0, kFrame.height - 1}, out.data(), 0);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(WholeFrame)
    ->Args({720, 540})
    ->Args({1024, 768})
    ->Args({1440, 1080})
    ->Args({2880, 2160})
    ->Unit(benchmark::kMillisecond);

// One text row (16 lines) changed, at 1080 lines.
void OneTextRow(benchmark::State& state) {
  const PixelSize target{1440, 1080};
  const std::vector<std::uint8_t> frame = BusyFrame();
  SharpScaler scaler(kFrame, target, 4);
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
