/*
 * Compares a rendered frame byte by byte with a stored PNG, or writes the frame as that PNG when
 * the environment asks for it. A picture is decoded to RGBA only after its size is found equal to
 * the frame's, which lets the comparison walk both buffers with one index. On a mismatch the
 * rendered frame is saved under the same name in a separate directory, and the failure message
 * points to it.
 */
#include "golden_image.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "output/png_file.h"

namespace vel3::machine::testing {

namespace {

std::filesystem::path golden_path(const std::string& name) {
  return std::filesystem::path(VEL3_GOLDEN_DIR) / (name + ".png");
}

bool updating_goldens() {
  const char* update = std::getenv("VEL3_UPDATE_GOLDEN");
  return update != nullptr && std::strcmp(update, "1") == 0;
}

// Reads an RGBA PNG of the frame's size; an empty vector when it cannot.
std::vector<std::uint8_t> read_png(const std::filesystem::path& path, std::string& problem) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    problem = image.message;
    return {};
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which then counts four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  if (image.width != kFrameWidth || image.height != kFrameHeight) {
    problem = "it is " + std::to_string(image.width) + "x" + std::to_string(image.height);
    // Leaving before png_image_finish_read means the reader's state must be released here.
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    problem = image.message;
    png_image_free(&image);
    return {};
  }
  return pixels;
}

}  // namespace

::testing::AssertionResult matches_golden(const FrameImage& image, const std::string& name) {
  const std::filesystem::path path = golden_path(name);
  if (updating_goldens()) {
    const std::string error = output::WritePng(path, image);
    if (!error.empty()) {
      return ::testing::AssertionFailure() << error;
    }
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  std::string problem;
  const std::vector<std::uint8_t> golden = read_png(path, problem);
  if (golden.empty()) {
    return ::testing::AssertionFailure() << "cannot read " << path << ": " << problem;
  }
  int differing = 0;
  int first_x = 0;
  int first_y = 0;
  for (std::size_t i = 0; i < golden.size(); ++i) {
    if (std::abs(int{golden[i]} - int{image.rgba[i]}) > kGoldenTolerance) {
      if (differing++ == 0) {
        // i counts bytes, four to a pixel: byte 4 * kFrameWidth + 9 belongs to pixel kFrameWidth +
        // 2, reported as (2, 1).
        first_x = static_cast<int>(i / 4 % kFrameWidth);
        first_y = static_cast<int>(i / 4 / kFrameWidth);
      }
    }
  }
  if (differing == 0) {
    return ::testing::AssertionSuccess();
  }
  const std::filesystem::path actual =
      std::filesystem::path(VEL3_GOLDEN_ACTUAL_DIR) / (name + ".png");
  std::filesystem::create_directories(actual.parent_path());
  output::WritePng(actual, image);
  return ::testing::AssertionFailure()
         << differing << " channel values differ from " << path << " by more than "
         << kGoldenTolerance << ", the first at (" << first_x << ", " << first_y
         << "); the rendered frame is in " << actual;
}

}  // namespace vel3::machine::testing
