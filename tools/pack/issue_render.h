#pragma once

// `vel3-pack render`: content drawn through the emulated adapter as the
// magazine shows it (mode 3, the magazine's character set with the logo glyph),
// one file as the rows the viewer's first page shows or as many rows as asked,
// or a whole issue folder as a contact sheet of every entry's first screen.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/pack/finding.h"
#include "tools/textart/render.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {

struct Picture {
  int width = 0;
  int height = 0;
  // Four bytes a pixel, red, green, blue, alpha, row by row.
  std::vector<std::uint8_t> rgba;
};

// A picture as the adapter draws it: one byte a pixel, row by row, each an
// index into `colours`, pixels of four bytes (red, green, blue, alpha).
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::vector<std::uint32_t> colours;
};

// The whole rows of a content file; a partial row at its end is left out
// and reported as a warning. Throws TextArtError when it cannot be read.
std::vector<TextArtRow> ContentFileRows(const std::filesystem::path& path, Findings& findings);

// The rows of a content file (.bin), a text-art source (.txt) or ANSI art
// (.ans), by the name's extension, wide art cropped to 80 columns; what the
// import changed goes into findings as warnings. Throws TextArtError.
std::vector<TextArtRow> RenderableRows(const std::filesystem::path& file, Findings& findings);

// The viewer shows 16 rows of an entry at a time, under its 8-row header.
inline constexpr int kViewerPageRows = 16;

struct RenderOptions {
  // How many rows from the first; 0 draws them all.
  int rows = kViewerPageRows;
  RenderFont font = RenderFont::kMagazine;
  AttributeBit7 bit7 = AttributeBit7::kBlink;
};

// The rows as the adapter shows them, 720 pixels wide and 16 lines a row;
// rows asked for past the content's end are blank.
IndexedPicture RenderRows(const std::vector<TextArtRow>& rows, const RenderOptions& options);

// Which rows RenderRows draws: "rows 1-16 of 59", "all 30 rows", "its only
// row and 15 blank rows", "16 blank rows" (for no rows).
std::string RenderedRows(const std::vector<TextArtRow>& rows, const RenderOptions& options);
// How it draws them: "in the magazine's font, blinking cells in the phase
// that shows their characters".
std::string RenderedLook(const RenderOptions& options);

// The first 25 rows as the adapter shows them: 720x400.
Picture RenderScreen(const std::vector<TextArtRow>& rows);

// Every entry of the issue folder in list order, section after section, five
// to a row: each its first screen at half size under a label with its section
// key, number and content file. A missing file is an empty screen, labelled
// and reported.
Picture ContactSheet(const std::filesystem::path& folder, Findings& findings);

}  // namespace vel3::tools
