/*
 * Imports an art file and passes on its rows, the title, author and record from SAUCE, and
 * warnings in words for whatever the reader will show differently. ConvertContentSource leads,
 * with WarningsOf judging the imported art before its parts are moved out.
 */
#include "tools/pack/content_source.h"

#include <string>

#include "machine/text_cells.h"

namespace vel3::tools {
namespace {

// What the reader will show differently from what the artist drew, in the
// words of the manifest's options.
std::vector<std::string> WarningsOf(const ImportedArt& art) {
  std::vector<std::string> warnings;
  if (art.true_colour_sequences > 0) {
    warnings.push_back("its " + std::to_string(art.true_colour_sequences) +
                       " 24-bit colours are drawn in the nearest of the 16 text colours");
  }
  for (const std::string& what : art.approximated) {
    // The word hangs on the exact text "its own font"; anything else is said to be drawn in
    // standard colours.
    warnings.push_back(what + " is drawn in the standard " +
                       (what == "its own font" ? "glyphs" : "colours") + " (approximate = true)");
  }
  if (art.width_columns > kRowCells) {
    warnings.push_back("it is " + std::to_string(art.width_columns) +
                       " columns wide; the left 80 are kept (crop = true)");
  }
  if (art.bright_backgrounds) {
    long blinking = 0;
    for (const TextArtRow& row : art.rows)
      blinking += BlinkingCells(row);
    if (blinking > 0) {
      warnings.push_back(std::to_string(blinking) +
                         " cells have bright backgrounds, which blink in the reader (attribute "
                         "bit 7); render --ice shows the colours the artist meant");
    }
  }
  return warnings;
}

}  // namespace

ContentSource ConvertContentSource(const std::filesystem::path& path,
                                   const ImportOptions& options) {
  ImportedArt art = ImportArtFile(path, options);
  ContentSource source;
  // Has to come before the rows are moved, since WarningsOf counts blinking cells in them.
  source.warnings = WarningsOf(art);
  source.rows = std::move(art.rows);
  if (art.sauce) {
    source.title = art.sauce->title;
    source.author = art.sauce->author;
    // The record gives the width of the whole art, which cropped rows no longer have.
    if (art.width_columns <= kRowCells)
      source.sauce = std::move(art.sauce);
  }
  return source;
}

long BlinkingCells(std::span<const std::uint8_t> cells) {
  const machine::CellDecoder reader(machine::AttributeBlink::kEnabled);
  long blinking = 0;
  // Steps from attribute to attribute; a character byte left over at the end is ignored, so 7
  // bytes are 3 cells.
  for (std::size_t at = 1; at < cells.size(); at += 2)
    blinking += reader.decode(cells[at - 1], cells[at]).blinking ? 1 : 0;
  return blinking;
}

}  // namespace vel3::tools
