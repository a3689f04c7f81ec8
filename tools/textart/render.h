#pragma once

// Text art as the magazine shows it: the first 25 rows drawn by the emulated
// adapter in mode 3.

#include <array>
#include <cstdint>
#include <span>

#include "machine/frame.h"
#include "machine/renderer.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {

enum class RenderFont {
  // The magazine's character set, with the logo glyph in place of the small c.
  kMagazine,
  // The adapter's own character set, as the farewell picture is shown.
  kAdapter,
};

// What attribute bit 7 means.
enum class AttributeBit7 {
  // Blinking, as the magazine sets the adapter up: drawn in the phase that
  // shows the characters.
  kBlink,
  // A bright background, the iCE colours the artist may have meant.
  kBrightBackground,
};

// The frame of a screen holding `rows`; rows past the 25th are not shown, and
// rows the source does not give are blank (20h in 0Fh). The cursor is hidden.
void RenderTextArt(std::span<const TextArtRow> rows, RenderFont font, machine::FramePixels rgba,
                   AttributeBit7 bit7 = AttributeBit7::kBlink);

// The same frame as each pixel's text colour, or machine::kBlackIndex (see
// machine::render_frame_indices); returns the pixels its values stand for.
machine::IndexedColours RenderTextArtIndices(std::span<const TextArtRow> rows, RenderFont font,
                                             machine::FrameIndices indices,
                                             AttributeBit7 bit7 = AttributeBit7::kBlink);

// The sixteen text colours of mode 3 as the adapter shows them (its default
// palette), each as red << 16 | green << 8 | blue.
std::array<std::uint32_t, 16> ModeThreeColours();

}  // namespace vel3::tools
