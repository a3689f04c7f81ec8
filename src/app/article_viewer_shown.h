#pragma once

// Whether the reader shows the article viewer, for the page: a tap there is
// no Enter (which would leave the entry), and the wheel pages through it.
// The viewer is known by its frame, the rows of the viewer's picture that
// nothing writes over (its header art above the author's line, and its
// bottom band), as the display shows them.

#include <cstdint>
#include <span>

namespace vel3::app {

// `visible_cells` are the 25 rows of 80 cells the display shows, character
// then attribute (Vga::visible_cells).
bool ShowsArticleViewer(std::span<const std::uint8_t, 4000> visible_cells);

}  // namespace vel3::app
