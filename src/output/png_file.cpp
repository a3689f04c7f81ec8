#include "output/png_file.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <utility>

#include "output/output_file.h"
#include "output/palette_png.h"

namespace vel3::output {
namespace {

constexpr std::size_t kMostPaletteColours = 256;

// The colours of a picture in the order met, and the index of each, in a
// hash table at most half full, so that a lookup nearly always ends at its
// first slot whatever the pattern of colours.
class ColourTable {
 public:
  ColourTable() { slot_indices_.fill(kEmpty); }

  // The index of `colour`, added when new; -1 when 256 colours are taken.
  int index_of(std::uint32_t colour) {
    std::size_t slot = SlotOf(colour);
    while (slot_indices_[slot] != kEmpty) {
      if (slot_colours_[slot] == colour)
        return slot_indices_[slot];
      slot = (slot + 1) % kSlots;
    }
    if (colours_.size() == kMostPaletteColours)
      return -1;
    slot_colours_[slot] = colour;
    slot_indices_[slot] = static_cast<std::int16_t>(colours_.size());
    colours_.push_back(colour);
    return static_cast<int>(colours_.size() - 1);
  }

  const std::vector<std::uint32_t>& colours() const { return colours_; }

 private:
  static constexpr int kSlotBits = 9;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static_assert(kSlots >= 2 * kMostPaletteColours);
  static constexpr std::int16_t kEmpty = -1;

  static std::size_t SlotOf(std::uint32_t colour) {
    // Fibonacci hashing: the top bits of the product mix every byte.
    return (colour * 0x9E3779B1u) >> (32 - kSlotBits);
  }

  std::array<std::uint32_t, kSlots> slot_colours_{};
  std::array<std::int16_t, kSlots> slot_indices_{};
  std::vector<std::uint32_t> colours_;
};

bool AllOpaque(std::span<const std::uint8_t> rgba) {
  std::uint8_t alphas = 0xFF;
  for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4)
    alphas &= rgba[alpha];
  return alphas == 0xFF;
}

// An opaque picture as indices into its colours; nullopt when it has more
// than 256.
struct IndexedPixels {
  std::vector<std::uint8_t> indices;
  std::vector<std::uint32_t> colours;
};
std::optional<IndexedPixels> Indexed(std::span<const std::uint8_t> rgba) {
  ColourTable table;
  std::vector<std::uint8_t> indices(rgba.size() / 4);
  std::uint32_t last_colour = 0;
  int last_index = -1;
  for (std::size_t pixel = 0; pixel < indices.size(); ++pixel) {
    std::uint32_t colour = 0;
    std::memcpy(&colour, &rgba[pixel * 4], 4);
    // Frames are mostly runs of one colour.
    if (last_index < 0 || colour != last_colour) {
      last_index = table.index_of(colour);
      if (last_index < 0)
        return std::nullopt;
      last_colour = colour;
    }
    indices[pixel] = static_cast<std::uint8_t>(last_index);
  }
  return IndexedPixels{std::move(indices), table.colours()};
}

int BitsForColours(std::size_t colours) {
  int bits = 1;
  while ((std::size_t{1} << bits) < colours)
    bits *= 2;
  return bits;
}

using IndexMap = std::array<std::uint8_t, kMostPaletteColours>;

// A row of indices mapped to palette entries of kBits bits each, the
// leftmost pixel in the high bits of each byte, as PNG packs them; a last
// byte the row does not fill ends in zero bits.
template <int kBits>
void PackRowAt(const std::uint8_t* indices, std::size_t pixels, const IndexMap& entries,
               std::uint8_t* packed) {
  constexpr std::size_t kPerByte = 8 / kBits;
  std::size_t x = 0;
  for (; x + kPerByte <= pixels; x += kPerByte) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < kPerByte; ++k)
      byte = byte << kBits | entries[indices[x + k]];
    *packed++ = static_cast<std::uint8_t>(byte);
  }
  if (x < pixels) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < kPerByte; ++k)
      byte = byte << kBits | (x + k < pixels ? entries[indices[x + k]] : 0u);
    *packed = static_cast<std::uint8_t>(byte);
  }
}

void PackRow(const std::uint8_t* indices, std::size_t pixels, const IndexMap& entries, int bits,
             std::uint8_t* packed) {
  switch (bits) {
    case 1:
      return PackRowAt<1>(indices, pixels, entries, packed);
    case 2:
      return PackRowAt<2>(indices, pixels, entries, packed);
    case 4:
      return PackRowAt<4>(indices, pixels, entries, packed);
    default:
      return PackRowAt<8>(indices, pixels, entries, packed);
  }
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// A palette image of the colours the indices use, in index order.
struct Palette {
  IndexMap entries{};
  std::vector<PaletteColour> colours;
  int bits = 8;
};
using UsedColours = std::array<bool, kMostPaletteColours>;

Palette PaletteOf(std::span<const std::uint32_t> colours, const UsedColours& used) {
  Palette palette;
  for (std::size_t index = 0; index < colours.size(); ++index) {
    if (!used[index])
      continue;
    palette.entries[index] = static_cast<std::uint8_t>(palette.colours.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&colours[index]);
    palette.colours.push_back({bytes[0], bytes[1], bytes[2]});
  }
  palette.bits = BitsForColours(palette.colours.size());
  return palette;
}

// Nullopt when an index is past the end of the colours.
std::optional<Palette> PaletteOfUsed(std::span<const std::uint8_t> indices,
                                     std::span<const std::uint32_t> colours) {
  UsedColours used{};
  for (const std::uint8_t index : indices)
    used[index] = true;
  for (std::size_t index = colours.size(); index < used.size(); ++index) {
    if (used[index])
      return std::nullopt;
  }
  return PaletteOf(colours, used);
}

// Everything the encoder of true-colour images holds lives here, outside the
// frames libpng jumps out of when it fails.
struct Encoding {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t> out;
  std::string failure;
};

[[noreturn]] void KeepFailure(png_structp png, png_const_charp message) {
  static_cast<Encoding*>(png_get_error_ptr(png))->failure = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void WriteHeader(Encoding& e, int width, int height, int colour_type) {
  png_set_write_fn(e.png, &e.out, AppendToVector, NoFlush);
  png_set_IHDR(e.png, e.info, width, height, 8, colour_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Deflate at level 3 takes about half the time of zlib's default (6), for
  // files about a third larger.
  png_set_compression_level(e.png, 3);
  png_set_sRGB(e.png, e.info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(e.png, e.info);
}

void WriteTrueColourImage(Encoding& e, int width, int height, std::span<const std::uint8_t> rgba,
                          bool opaque) {
  WriteHeader(e, width, height, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
  if (opaque) {
    // Alpha is dropped on the way out.
    png_set_filler(e.png, 0, PNG_FILLER_AFTER);
  }
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    png_write_row(e.png, &rgba[y * row_bytes]);
  png_write_end(e.png, e.info);
}

// Runs `write` with a libpng writer set up in `e`; the encoded file, or
// empty with `error` set.
template <typename Write>
std::vector<std::uint8_t> Encode(Encoding& e, std::string& error, Write write) {
  // A screen of text comes to some kilobytes.
  e.out.reserve(64 * 1024);
  e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e, KeepFailure, IgnoreWarning);
  if (e.png != nullptr)
    e.info = png_create_info_struct(e.png);
  if (e.info == nullptr) {
    png_destroy_write_struct(&e.png, nullptr);
    error = "out of memory";
    return {};
  }
  if (setjmp(png_jmpbuf(e.png)) != 0) {
    png_destroy_write_struct(&e.png, &e.info);
    error = "cannot encode the picture: " + e.failure;
    return {};
  }
  write();
  png_destroy_write_struct(&e.png, &e.info);
  return std::move(e.out);
}

// The picture's rows in the palette's entries, packed as PNG packs them.
std::vector<std::uint8_t> PackedRows(int width, int height, std::span<const std::uint8_t> indices,
                                     const Palette& palette) {
  const auto row_pixels = static_cast<std::size_t>(width);
  const std::size_t row_bytes = (row_pixels * palette.bits + 7) / 8;
  std::vector<std::uint8_t> rows(row_bytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    PackRow(&indices[y * row_pixels], row_pixels, palette.entries, palette.bits,
            &rows[y * row_bytes]);
  }
  return rows;
}

std::vector<std::uint8_t> EncodePalette(int width, int height,
                                        std::span<const std::uint8_t> indices,
                                        const Palette& palette, std::string& error) {
  return PalettePngFile(width, height, palette.bits, PackedRows(width, height, indices, palette),
                        palette.colours, error);
}

std::string WriteEncoded(const std::filesystem::path& path,
                         const std::vector<std::uint8_t>& encoded, const std::string& error) {
  if (encoded.empty())
    return CannotWriteMessage(path, error);
  std::string failure;
  const std::unique_ptr<OutputFile> file = OutputFile::Open(path, failure);
  if (!file)
    return failure;
  file->write(encoded);
  return file->commit();
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                    std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    error = "picture size does not match its pixels";
    return {};
  }
  const bool opaque = AllOpaque(rgba);
  if (const std::optional<IndexedPixels> indexed =
          opaque ? Indexed(rgba) : std::optional<IndexedPixels>()) {
    UsedColours every{};
    std::fill_n(every.begin(), indexed->colours.size(), true);
    return EncodePalette(width, height, indexed->indices, PaletteOf(indexed->colours, every),
                         error);
  }
  Encoding e;
  return Encode(e, error, [&] { WriteTrueColourImage(e, width, height, rgba, opaque); });
}

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           std::span<const std::uint8_t> indices,
                                           std::span<const std::uint32_t> colours,
                                           std::string& error) {
  if (width <= 0 || height <= 0 || indices.size() != static_cast<std::size_t>(width) * height) {
    error = "picture size does not match its pixels";
    return {};
  }
  std::optional<Palette> palette = PaletteOfUsed(indices, colours);
  if (!palette) {
    error = "a pixel's colour index is past the end of its colours";
    return {};
  }
  return EncodePalette(width, height, indices, *palette, error);
}

std::string WritePng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> rgba) {
  std::string error;
  const std::vector<std::uint8_t> encoded = EncodePng(width, height, rgba, error);
  return WriteEncoded(path, encoded, error);
}

std::string WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                            std::span<const std::uint8_t> indices,
                            std::span<const std::uint32_t> colours) {
  std::string error;
  const std::vector<std::uint8_t> encoded =
      EncodeIndexedPng(width, height, indices, colours, error);
  return WriteEncoded(path, encoded, error);
}

std::vector<std::uint8_t> EncodeAnimatedIndexedPng(
    int width, int height, std::span<const std::vector<std::uint8_t>> frames,
    std::span<const std::uint32_t> colours, FrameDelay delay, std::string& error) {
  // One palette for every frame: the colours any of them uses.
  UsedColours used{};
  bool fits = width > 0 && height > 0 && !frames.empty();
  for (const std::vector<std::uint8_t>& frame : frames) {
    fits = fits && frame.size() == static_cast<std::size_t>(width) * height;
    for (const std::uint8_t index : frame)
      used[index] = true;
  }
  for (std::size_t index = colours.size(); index < used.size(); ++index)
    fits = fits && !used[index];
  if (!fits) {
    error = "the frames' size or colours do not match the picture";
    return {};
  }
  const Palette palette = PaletteOf(colours, used);
  std::vector<std::vector<std::uint8_t>> packed;
  for (const std::vector<std::uint8_t>& frame : frames)
    packed.push_back(PackedRows(width, height, frame, palette));
  return AnimatedPalettePngFile(width, height, palette.bits, packed, palette.colours, delay, error);
}

std::string WriteAnimatedIndexedPng(const std::filesystem::path& path, int width, int height,
                                    std::span<const std::vector<std::uint8_t>> frames,
                                    std::span<const std::uint32_t> colours, FrameDelay delay) {
  std::string error;
  const std::vector<std::uint8_t> encoded =
      EncodeAnimatedIndexedPng(width, height, frames, colours, delay, error);
  return WriteEncoded(path, encoded, error);
}

}  // namespace vel3::output
