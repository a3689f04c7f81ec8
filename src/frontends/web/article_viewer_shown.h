#pragma once

// Whether the reader shows the article viewer, for the page: a tap there is
// no Enter (which would leave the entry), and the wheel pages through it.
// The viewer is known by its frame, the rows of the viewer's picture that
// nothing writes over (its header art above the author's line, and its
// bottom band), as the display shows them.

#include <span>

#include "machine/vga.h"

namespace vel3::frontends {

bool ShowsArticleViewer(std::span<const std::uint8_t, 4000> visible_cells);

// The page asks the adapter `vga` (vel3_page_shows_article_viewer) from now
// on.
void AnswerThePageAboutTheViewer(const machine::Vga& vga);

}  // namespace vel3::frontends
