#include "frontends/png/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstring>

namespace vel3::frontends {

std::string WritePng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> rgba) {
  if (rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return path.string() + ": picture size does not match its pixels";
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  errno = 0;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
    std::string reason = errno != 0 ? std::strerror(errno) : image.message;
    png_image_free(&image);
    return "cannot write " + path.string() + ": " + reason;
  }
  return {};
}

}  // namespace vel3::frontends
