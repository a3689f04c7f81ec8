#include "frontends/png/png_file.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <optional>

#include "frontends/files/output_file.h"

namespace vel3::frontends {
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
    if (count_ == kMostPaletteColours)
      return -1;
    slot_colours_[slot] = colour;
    slot_indices_[slot] = static_cast<std::int16_t>(count_);
    colours_[count_] = colour;
    return static_cast<int>(count_++);
  }

  // The index of a colour already in the table.
  std::uint8_t known_index(std::uint32_t colour) const {
    std::size_t slot = SlotOf(colour);
    while (slot_colours_[slot] != colour)
      slot = (slot + 1) % kSlots;
    return static_cast<std::uint8_t>(slot_indices_[slot]);
  }

  std::size_t size() const { return count_; }

  std::vector<png_color> palette() const {
    std::vector<png_color> palette(count_);
    for (std::size_t index = 0; index < count_; ++index) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&colours_[index]);
      palette[index] = {bytes[0], bytes[1], bytes[2]};
    }
    return palette;
  }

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
  std::array<std::uint32_t, kMostPaletteColours> colours_{};
  std::size_t count_ = 0;
};

std::uint32_t PixelAt(std::span<const std::uint8_t> rgba, std::size_t pixel) {
  std::uint32_t colour = 0;
  std::memcpy(&colour, &rgba[pixel * 4], 4);
  return colour;
}

bool AllOpaque(std::span<const std::uint8_t> rgba) {
  std::uint8_t alphas = 0xFF;
  for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4)
    alphas &= rgba[alpha];
  return alphas == 0xFF;
}

// The table of the picture's colours; nullopt when it has more than 256 or
// one that is not opaque.
std::optional<ColourTable> PaletteOf(std::span<const std::uint8_t> rgba) {
  if (!AllOpaque(rgba))
    return std::nullopt;
  ColourTable table;
  for (std::size_t pixel = 0; pixel < rgba.size() / 4; ++pixel) {
    if (table.index_of(PixelAt(rgba, pixel)) < 0)
      return std::nullopt;
  }
  return table;
}

int BitsForColours(std::size_t colours) {
  int bits = 1;
  while ((std::size_t{1} << bits) < colours)
    bits *= 2;
  return bits;
}

// A row of pixels as palette indices of kBits bits each, the leftmost pixel
// in the high bits of each byte, as PNG packs them; a last byte the row does
// not fill ends in zero bits.
template <int kBits>
void PackRowAt(const std::uint8_t* rgba, std::size_t pixels, const ColourTable& colours,
               std::uint8_t* packed) {
  constexpr std::size_t kPerByte = 8 / kBits;
  const auto index_at = [&](std::size_t x) {
    std::uint32_t colour = 0;
    std::memcpy(&colour, rgba + x * 4, 4);
    return colours.known_index(colour);
  };
  std::size_t x = 0;
  for (; x + kPerByte <= pixels; x += kPerByte) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < kPerByte; ++k)
      byte = byte << kBits | index_at(x + k);
    *packed++ = static_cast<std::uint8_t>(byte);
  }
  if (x < pixels) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < kPerByte; ++k)
      byte = byte << kBits | (x + k < pixels ? index_at(x + k) : 0u);
    *packed = static_cast<std::uint8_t>(byte);
  }
}

void PackRow(const std::uint8_t* rgba, std::size_t pixels, const ColourTable& colours, int bits,
             std::uint8_t* packed) {
  switch (bits) {
    case 1:
      return PackRowAt<1>(rgba, pixels, colours, packed);
    case 2:
      return PackRowAt<2>(rgba, pixels, colours, packed);
    case 4:
      return PackRowAt<4>(rgba, pixels, colours, packed);
    default:
      return PackRowAt<8>(rgba, pixels, colours, packed);
  }
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Everything the encoder holds lives here, outside the frames libpng jumps
// out of when it fails.
struct Encoding {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> row;
  int bits = 8;
  std::optional<ColourTable> colours;
  std::vector<png_color> palette;
  std::string failure;
};

[[noreturn]] void KeepFailure(png_structp png, png_const_charp message) {
  static_cast<Encoding*>(png_get_error_ptr(png))->failure = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Writes the whole file into `e.out`; libpng jumps back to the caller's
// setjmp on failure.
void WriteRows(Encoding& e, int width, int height, std::span<const std::uint8_t> rgba) {
  png_set_write_fn(e.png, &e.out, AppendToVector, NoFlush);
  if (e.colours) {
    png_set_IHDR(e.png, e.info, width, height, e.bits,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(e.png, e.info, e.palette.data(), static_cast<int>(e.palette.size()));
    // Where rows of art repeat the colours of the row above, subtracting
    // that row makes a file a third smaller; on other screens it costs a
    // few per cent.
    png_set_filter(e.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_UP);
  } else {
    png_set_IHDR(e.png, e.info, width, height, 8,
                 AllOpaque(rgba) ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  // Deflate at level 3 takes half the time of zlib's default (6) on a screen
  // of text, for files about a third larger: a few kilobytes a screen
  // (bench/png_encoding_bench).
  png_set_compression_level(e.png, 3);
  png_set_sRGB(e.png, e.info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(e.png, e.info);
  if (!e.colours && png_get_color_type(e.png, e.info) == PNG_COLOR_TYPE_RGB) {
    // Alpha is dropped on the way out.
    png_set_filler(e.png, 0, PNG_FILLER_AFTER);
  }
  const std::size_t row_pixels = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    const std::span<const std::uint8_t> source = rgba.subspan(y * row_pixels * 4, row_pixels * 4);
    if (e.colours) {
      PackRow(source.data(), row_pixels, *e.colours, e.bits, e.row.data());
      png_write_row(e.png, e.row.data());
    } else {
      png_write_row(e.png, source.data());
    }
  }
  png_write_end(e.png, e.info);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                    std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    error = "picture size does not match its pixels";
    return {};
  }
  Encoding e;
  e.colours = PaletteOf(rgba);
  if (e.colours) {
    e.palette = e.colours->palette();
    e.bits = BitsForColours(e.colours->size());
    e.row.resize((static_cast<std::size_t>(width) * e.bits + 7) / 8);
  }
  // A screen of text comes to some tens of kilobytes.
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
  WriteRows(e, width, height, rgba);
  png_destroy_write_struct(&e.png, &e.info);
  return std::move(e.out);
}

std::string WritePng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> rgba) {
  std::string error;
  const std::vector<std::uint8_t> encoded = EncodePng(width, height, rgba, error);
  if (encoded.empty())
    return CannotWriteMessage(path, error);
  const std::unique_ptr<OutputFile> file = OutputFile::Open(path, error);
  if (!file)
    return error;
  file->write(encoded);
  return file->commit();
}

}  // namespace vel3::frontends
