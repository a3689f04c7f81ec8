#include "frontends/web/article_viewer_shown.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "resources/pictures.h"

namespace vel3::frontends {
namespace {

constexpr std::size_t kRowBytes = 160;
// Rows 1 to 6 hold the header art; row 7 the author, row 8 the title and the
// position; row 25 the band.
constexpr std::size_t kHeaderBytes = 6 * kRowBytes;
constexpr std::size_t kBandOffset = 24 * kRowBytes;

const machine::Vga* asked_vga = nullptr;

}  // namespace

bool ShowsArticleViewer(std::span<const std::uint8_t, 4000> visible_cells) {
  const std::span<const std::uint8_t, 4000> viewer =
      resources::FirstTextPage(resources::ViewerScreen);
  return std::equal(viewer.begin(), viewer.begin() + kHeaderBytes, visible_cells.begin()) &&
         std::equal(viewer.begin() + kBandOffset, viewer.end(),
                    visible_cells.begin() + kBandOffset);
}

void AnswerThePageAboutTheViewer(const machine::Vga& vga) {
  asked_vga = &vga;
}

}  // namespace vel3::frontends

// The page calls this when a finger taps or the wheel turns, also while the
// program is suspended in a wait: it only reads the adapter.
extern "C" EMSCRIPTEN_KEEPALIVE int vel3_page_shows_article_viewer() {
  using namespace vel3::frontends;
  if (asked_vga == nullptr)
    return 0;
  const std::array<std::uint8_t, 4000> cells = asked_vga->visible_cells();
  return ShowsArticleViewer(cells) ? 1 : 0;
}
