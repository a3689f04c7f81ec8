#include "app/article_viewer_shown.h"

#include <algorithm>
#include <cstddef>

#include "resources/pictures.h"

namespace vel3::app {
namespace {

constexpr std::size_t kRowBytes = 160;
// Rows 1 to 6 hold the header art; row 7 the author, row 8 the title and the
// position; row 25 the band.
constexpr std::size_t kHeaderBytes = 6 * kRowBytes;
constexpr std::size_t kBandOffset = 24 * kRowBytes;

}  // namespace

bool ShowsArticleViewer(std::span<const std::uint8_t, 4000> visible_cells) {
  const std::span<const std::uint8_t, 4000> viewer =
      resources::FirstTextPage(resources::ViewerScreen);
  return std::equal(viewer.begin(), viewer.begin() + kHeaderBytes, visible_cells.begin()) &&
         std::equal(viewer.begin() + kBandOffset, viewer.end(),
                    visible_cells.begin() + kBandOffset);
}

}  // namespace vel3::app
