/*
 * Tries the numbers from 1 upwards and hands the first path that does not exist to WritePng.
 * `written` is set only when that succeeds.
 */
#include "output/numbered_screenshot.h"

#include <cstdio>
#include <system_error>

#include "output/png_file.h"

namespace vel3::output {

std::string WriteNumberedScreenshot(const machine::FrameImage& frame,
                                    const std::filesystem::path& folder,
                                    std::filesystem::path& written) {
  constexpr int kMostScreenshots = 9999;
  for (int number = 1; number <= kMostScreenshots; ++number) {
    // "vel3-9999.png" is 13 characters and its terminator, so 16 bytes hold every name.
    char name[16];
    std::snprintf(name, sizeof name, "vel3-%04d.png", number);
    const std::filesystem::path path = folder / name;
    std::error_code error;
    if (std::filesystem::exists(path, error) || error)
      continue;
    std::string failed = WritePng(path, frame);
    if (failed.empty())
      written = path;
    // A failed write ends the search and does not move on to the next number.
    return failed;
  }
  return "cannot write a screenshot into " + folder.string() + ": vel3-0001.png to vel3-" +
         std::to_string(kMostScreenshots) + ".png are all taken";
}

}  // namespace vel3::output
