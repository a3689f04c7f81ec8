#include "frontends/png/png_file.h"

#include <png.h>

#include <array>
#include <cstring>

#include "frontends/files/output_file.h"

namespace vel3::frontends {
namespace {

constexpr std::size_t kMostPaletteColours = 256;

// The picture as indices into a table of its colours, in the order met; false
// when it has more than 256 colours or one that is not opaque.
bool ToPalette(std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& indices,
               std::vector<std::uint8_t>& palette_rgb) {
  std::array<std::uint32_t, kMostPaletteColours> colours{};
  std::size_t count = 0;
  indices.resize(rgba.size() / 4);
  std::uint32_t last_colour = 0;
  std::uint8_t last_index = 0;
  bool have_last = false;
  for (std::size_t pixel = 0; pixel < indices.size(); ++pixel) {
    std::uint32_t colour = 0;
    std::memcpy(&colour, &rgba[pixel * 4], 4);
    // Runs of one colour are the rule in text-mode pictures.
    if (!have_last || colour != last_colour) {
      if (rgba[pixel * 4 + 3] != 0xFF)
        return false;
      std::size_t found = 0;
      while (found < count && colours[found] != colour)
        ++found;
      if (found == count) {
        if (count == kMostPaletteColours)
          return false;
        colours[count++] = colour;
      }
      last_colour = colour;
      last_index = static_cast<std::uint8_t>(found);
      have_last = true;
    }
    indices[pixel] = last_index;
  }
  palette_rgb.clear();
  for (std::size_t index = 0; index < count; ++index) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&colours[index]);
    palette_rgb.insert(palette_rgb.end(), bytes, bytes + 3);
  }
  return true;
}

bool AllOpaque(std::span<const std::uint8_t> rgba) {
  for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
    if (rgba[alpha] != 0xFF)
      return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                    std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    error = "picture size does not match its pixels";
    return {};
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // libpng's default deflate: on a palette image it costs 1 ms more a frame
  // than PNG_IMAGE_FLAG_FAST, whose files are a third larger
  // (bench/png_encoding_bench).
  image.flags = 0;

  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> rgb;
  const void* pixels = rgba.data();
  const void* colour_map = nullptr;
  if (ToPalette(rgba, indices, palette)) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
    pixels = indices.data();
    colour_map = palette.data();
  } else if (AllOpaque(rgba)) {
    image.format = PNG_FORMAT_RGB;
    rgb.reserve(rgba.size() / 4 * 3);
    for (std::size_t pixel = 0; pixel < rgba.size(); pixel += 4)
      rgb.insert(rgb.end(), rgba.begin() + pixel, rgba.begin() + pixel + 3);
    pixels = rgb.data();
  } else {
    image.format = PNG_FORMAT_RGBA;
  }

  std::vector<std::uint8_t> encoded(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = encoded.size();
  if (png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels, 0, colour_map) == 0) {
    error = image.message;
    png_image_free(&image);
    return {};
  }
  encoded.resize(size);
  return encoded;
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
