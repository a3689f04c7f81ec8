#include "output/palette_png.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace vel3::output {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kSrgbPerceptual = 0;
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kFilterUp = 2;
// An APNG frame leaves nothing behind for the next one and replaces the
// pixels under it.
constexpr std::uint8_t kDisposeNone = 0;
constexpr std::uint8_t kBlendSource = 0;
// Level 6 deflates a screen of text within a few per cent of level 9 in a
// quarter of the time; level 1 is enough to tell two filterings apart.
constexpr int kLevel = 6;
constexpr int kTrialLevel = 1;
// A picture whose band keeps more than this share of its bytes at the trial
// level is mostly detail that no longer match finds (noise, random cells):
// level 6 makes it only a per cent or two smaller than level 3 does, in half
// as long again, and it is deflated at level 3.
constexpr double kDetailedShare = 0.25;
constexpr int kDetailedLevel = 3;
// The filterings are tried on a band of this many rows from the middle of
// the picture (four text rows), not on all of it.
constexpr int kTrialRows = 64;

struct FreeCompressor {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};
using Compressor = std::unique_ptr<libdeflate_compressor, FreeCompressor>;

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
                 std::span<const std::uint8_t> data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const std::uint32_t crc = libdeflate_crc32(0, out.data() + type_at, out.size() - type_at);
  AppendBigEndian(out, crc);
}

// The number of places where a byte differs from the one before it: a row
// with fewer runs deflates smaller, as a rule of thumb. Eight places at a
// time, the bytes of a word against those of the word one byte before,
// each differing byte counted in its own byte of `counts`; the eight counts
// are added up while their sum still fits in a byte.
std::size_t RunsIn(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t kLow7 = 0x7F7F'7F7F'7F7F'7F7Full;
  constexpr std::uint64_t kEveryByte = 0x0101'0101'0101'0101ull;
  constexpr int kMostCounted = 255 / 8;
  std::size_t runs = 0;
  std::size_t at = 1;
  while (at + 8 <= size) {
    std::uint64_t counts = 0;
    for (int words = 0; words < kMostCounted && at + 8 <= size; ++words, at += 8) {
      std::uint64_t here = 0;
      std::uint64_t before = 0;
      std::memcpy(&here, bytes + at, sizeof here);
      std::memcpy(&before, bytes + at - 1, sizeof before);
      const std::uint64_t differ = here ^ before;
      // Bit 7 of each byte that is not zero, moved to bit 0.
      counts += ((((differ & kLow7) + kLow7) | differ) & ~kLow7) >> 7;
    }
    runs += static_cast<std::size_t>((counts * kEveryByte) >> 56);
  }
  for (; at < size; ++at)
    runs += bytes[at] != bytes[at - 1] ? 1 : 0;
  return runs;
}

enum class Filtering {
  // Every row less the row above: art whose rows repeat those above.
  kEveryRowUp,
  // Each row as it is or less the row above, whichever has fewer runs.
  kEachRowByItsRuns,
};

// Rows `first` to `last` (exclusive) filtered, each after its filter byte.
std::vector<std::uint8_t> Filtered(std::span<const std::uint8_t> rows, std::size_t row_bytes,
                                   int first, int last, Filtering filtering) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(last - first) * (row_bytes + 1));
  std::uint8_t* filter = out.data();
  for (int y = first; y < last; ++y, filter += row_bytes + 1) {
    const std::uint8_t* row = rows.data() + y * row_bytes;
    std::uint8_t* filtered = filter + 1;
    if (y == 0) {
      *filter = kFilterNone;
      std::memcpy(filtered, row, row_bytes);
      continue;
    }
    // The row less the row above goes in its place; the row itself
    // replaces it when that has fewer runs.
    const std::uint8_t* above = row - row_bytes;
    for (std::size_t at = 0; at < row_bytes; ++at)
      filtered[at] = static_cast<std::uint8_t>(row[at] - above[at]);
    const bool use_up =
        filtering == Filtering::kEveryRowUp || RunsIn(filtered, row_bytes) < RunsIn(row, row_bytes);
    *filter = use_up ? kFilterUp : kFilterNone;
    if (!use_up)
      std::memcpy(filtered, row, row_bytes);
  }
  return out;
}

std::size_t DeflatedSize(libdeflate_compressor* compressor, const std::vector<std::uint8_t>& data,
                         std::vector<std::uint8_t>& out) {
  out.resize(libdeflate_zlib_compress_bound(compressor, data.size()));
  const std::size_t size =
      libdeflate_zlib_compress(compressor, data.data(), data.size(), out.data(), out.size());
  out.resize(size);
  return size;
}

struct Encoding {
  Filtering filtering = Filtering::kEachRowByItsRuns;
  int level = kLevel;
};

// The filtering that deflates the band in the middle of the picture smaller,
// and the level that the band's size says the picture is worth.
Encoding EncodingFor(std::span<const std::uint8_t> rows, std::size_t row_bytes, int height) {
  const int first = std::max(0, height / 2 - kTrialRows / 2);
  const int last = std::min(height, first + kTrialRows);
  const Compressor trial(libdeflate_alloc_compressor(kTrialLevel));
  if (!trial || last - first < 2)
    return {};
  std::vector<std::uint8_t> scratch;
  const std::size_t every_row_up = DeflatedSize(
      trial.get(), Filtered(rows, row_bytes, first, last, Filtering::kEveryRowUp), scratch);
  const std::size_t by_runs = DeflatedSize(
      trial.get(), Filtered(rows, row_bytes, first, last, Filtering::kEachRowByItsRuns), scratch);
  const std::size_t band_bytes = (row_bytes + 1) * static_cast<std::size_t>(last - first);
  const bool detailed =
      static_cast<double>(std::min(every_row_up, by_runs)) > kDetailedShare * band_bytes;
  return {every_row_up < by_runs ? Filtering::kEveryRowUp : Filtering::kEachRowByItsRuns,
          detailed ? kDetailedLevel : kLevel};
}

// The checks of a picture's size against its pixels and palette; an error
// message, or nothing.
std::string SizeFault(int width, int height, std::size_t row_bytes,
                      std::span<const std::uint8_t> rows, std::span<const PaletteColour> palette,
                      int bits) {
  if (width <= 0 || height <= 0 || rows.size() != row_bytes * height || palette.empty() ||
      palette.size() > (std::size_t{1} << bits)) {
    return "picture size does not match its pixels";
  }
  return {};
}

// The IDAT data of a picture of `height` rows of `row_bytes`: its rows
// filtered and deflated as EncodingFor chooses; empty, with `error` said, when
// that fails.
std::vector<std::uint8_t> DeflatedRows(std::span<const std::uint8_t> rows, std::size_t row_bytes,
                                       int height, std::string& error) {
  const Encoding encoding = EncodingFor(rows, row_bytes, height);
  const Compressor compressor(libdeflate_alloc_compressor(encoding.level));
  if (!compressor) {
    error = "out of memory";
    return {};
  }
  std::vector<std::uint8_t> deflated;
  DeflatedSize(compressor.get(), Filtered(rows, row_bytes, 0, height, encoding.filtering),
               deflated);
  if (deflated.empty())
    error = "cannot deflate the picture";
  return deflated;
}

// The chunks before the picture's data: IHDR, sRGB and PLTE.
std::vector<std::uint8_t> PngOpening(int width, int height, int bits,
                                     std::span<const PaletteColour> palette) {
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  // Bit depth, colour type, deflate, adaptive filtering, no interlacing.
  header.insert(header.end(), {static_cast<std::uint8_t>(bits), kColourTypePalette, 0, 0, 0});
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "sRGB", std::array{kSrgbPerceptual});
  std::vector<std::uint8_t> colours;
  for (const PaletteColour& colour : palette)
    colours.insert(colours.end(), {colour.red, colour.green, colour.blue});
  AppendChunk(out, "PLTE", colours);
  return out;
}

}  // namespace

std::vector<std::uint8_t> PalettePngFile(int width, int height, int bits,
                                         std::span<const std::uint8_t> rows,
                                         std::span<const PaletteColour> palette,
                                         std::string& error) {
  const std::size_t row_bytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
  error = SizeFault(width, height, row_bytes, rows, palette, bits);
  if (!error.empty())
    return {};
  const std::vector<std::uint8_t> deflated = DeflatedRows(rows, row_bytes, height, error);
  if (deflated.empty())
    return {};
  std::vector<std::uint8_t> out = PngOpening(width, height, bits, palette);
  AppendChunk(out, "IDAT", deflated);
  AppendChunk(out, "IEND", {});
  return out;
}

namespace {

// fcTL: frame `sequence`'s place (the whole picture), how long it shows, and
// that it replaces the one before.
std::vector<std::uint8_t> FrameControl(std::uint32_t sequence, int width, int height,
                                       FrameDelay delay) {
  std::vector<std::uint8_t> control;
  AppendBigEndian(control, sequence);
  AppendBigEndian(control, static_cast<std::uint32_t>(width));
  AppendBigEndian(control, static_cast<std::uint32_t>(height));
  AppendBigEndian(control, 0);  // x
  AppendBigEndian(control, 0);  // y
  control.insert(
      control.end(),
      {static_cast<std::uint8_t>(delay.numerator >> 8), static_cast<std::uint8_t>(delay.numerator),
       static_cast<std::uint8_t>(delay.denominator >> 8),
       static_cast<std::uint8_t>(delay.denominator), kDisposeNone, kBlendSource});
  return control;
}

}  // namespace

std::vector<std::uint8_t> AnimatedPalettePngFile(int width, int height, int bits,
                                                 std::span<const std::vector<std::uint8_t>> frames,
                                                 std::span<const PaletteColour> palette,
                                                 FrameDelay delay, std::string& error) {
  if (frames.empty()) {
    error = "an animation needs a frame";
    return {};
  }
  const std::size_t row_bytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
  for (const std::vector<std::uint8_t>& frame : frames) {
    error = SizeFault(width, height, row_bytes, frame, palette, bits);
    if (!error.empty())
      return {};
  }
  // The first frame's data is also the still picture that a viewer without
  // APNG shows; the animation's chunks go around it.
  std::vector<std::uint8_t> out = PngOpening(width, height, bits, palette);
  std::vector<std::uint8_t> animation;
  AppendBigEndian(animation, static_cast<std::uint32_t>(frames.size()));
  AppendBigEndian(animation, 0);  // plays for ever
  AppendChunk(out, "acTL", animation);
  std::uint32_t sequence = 0;
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    const std::vector<std::uint8_t> data = DeflatedRows(frames[frame], row_bytes, height, error);
    if (data.empty())
      return {};
    AppendChunk(out, "fcTL", FrameControl(sequence++, width, height, delay));
    if (frame == 0) {
      AppendChunk(out, "IDAT", data);
      continue;
    }
    std::vector<std::uint8_t> frame_data;
    AppendBigEndian(frame_data, sequence++);
    frame_data.insert(frame_data.end(), data.begin(), data.end());
    AppendChunk(out, "fdAT", frame_data);
  }
  AppendChunk(out, "IEND", {});
  return out;
}

}  // namespace vel3::output
