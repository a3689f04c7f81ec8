#include "frontends/web/page_questions.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

namespace vel3::frontends {
namespace {

const machine::Vga* answering_vga = nullptr;
ShowsArticleViewerTest shows_article_viewer_test = nullptr;

}  // namespace

void AnswerThePageFrom(const machine::Vga& vga, ShowsArticleViewerTest shows_article_viewer) {
  answering_vga = &vga;
  shows_article_viewer_test = shows_article_viewer;
}

}  // namespace vel3::frontends

// The page calls this when a finger taps or the wheel turns, also while the
// program is suspended in a wait: it only reads the adapter.
extern "C" EMSCRIPTEN_KEEPALIVE int vel3_page_shows_article_viewer() {
  using namespace vel3::frontends;
  if (answering_vga == nullptr)
    return 0;
  const std::array<std::uint8_t, 4000> cells = answering_vga->visible_cells();
  return shows_article_viewer_test(cells) ? 1 : 0;
}
