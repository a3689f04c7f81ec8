// Encoding the adapter's picture as PNG: the palette image that screenshots,
// --frames and the tools write, beside the 8-bit RGBA image at libpng's
// default settings that they wrote before, on a screen of text art. Each
// benchmark reports the file's size as a counter.

#include <benchmark/benchmark.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/frame.h"
#include "output/png_file.h"
#include "tools/textart/render.h"
#include "tools/textart/text_art.h"

namespace {

// 25 rows of blocks, shades and words in every colour, as articles hold them.
const std::vector<vel3::tools::TextArtRow>& TextArtRows() {
  static const std::vector<vel3::tools::TextArtRow> rows = [] {
    std::string source;
    for (int row = 0; row < 25; ++row) {
      for (int cell = 0; cell < 8; ++cell) {
        const int colour = (row + cell) % 16;
        source += "|" + std::string(colour < 10 ? "0" : "") + std::to_string(colour) + "|" +
                  std::to_string(16 + (row + 2 * cell) % 8) + "█▓▒░ text ";
      }
      source += "\n";
    }
    return vel3::tools::ConvertTextArt(source, "bench");
  }();
  return rows;
}

const vel3::machine::FrameImage& TextArtScreen() {
  static const std::unique_ptr<vel3::machine::FrameImage> image = [] {
    auto frame = std::make_unique<vel3::machine::FrameImage>();
    vel3::tools::RenderTextArt(TextArtRows(), vel3::tools::RenderFont::kMagazine, frame->rgba);
    return frame;
  }();
  return *image;
}

// What the tools do before encoding: a machine set up with the rows on its
// screen in the magazine's font, and its picture drawn.
void DrawingTheScreen(benchmark::State& state) {
  auto frame = std::make_unique<vel3::machine::FrameImage>();
  for (auto _ : state) {
    vel3::tools::RenderTextArt(TextArtRows(), vel3::tools::RenderFont::kMagazine, frame->rgba);
    benchmark::DoNotOptimize(frame->rgba.data());
  }
}
BENCHMARK(DrawingTheScreen)->Unit(benchmark::kMillisecond);

void PaletteImage(benchmark::State& state) {
  const vel3::machine::FrameImage& frame = TextArtScreen();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string error;
    const std::vector<std::uint8_t> png = vel3::output::EncodePng(
        vel3::machine::kFrameWidth, vel3::machine::kFrameHeight, frame.rgba, error);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(PaletteImage)->Unit(benchmark::kMillisecond);

void RgbaImageAtDefaultSettings(benchmark::State& state) {
  const vel3::machine::FrameImage& frame = TextArtScreen();
  std::size_t size = 0;
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = vel3::machine::kFrameWidth;
    image.height = vel3::machine::kFrameHeight;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t written = png.size();
    png_image_write_to_memory(&image, png.data(), &written, 0, frame.rgba.data(), 0, nullptr);
    size = written;
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(RgbaImageAtDefaultSettings)->Unit(benchmark::kMillisecond);

}  // namespace
