#pragma once

// What the page asks of the reader between keys (site/page.js): whether the
// article viewer is on the screen (vel3_page_shows_article_viewer).

#include <cstdint>
#include <span>

#include "machine/vga.h"

namespace vel3::frontends {

// Whether the 25 rows of 80 cells the display shows (character then
// attribute, Vga::visible_cells) are the article viewer's.
using ShowsArticleViewerTest = bool (*)(std::span<const std::uint8_t, 4000> visible_cells);

// The page's questions are answered from the adapter `vga` from now on, the
// article viewer known by `shows_article_viewer`.
void AnswerThePageFrom(const machine::Vga& vga, ShowsArticleViewerTest shows_article_viewer);

}  // namespace vel3::frontends
