#pragma once

// The source of an entry's content, turned into the rows its content file
// holds: text art, ANSI art, XBin or binary text (see ArtFormatOf), with what
// its SAUCE record says about it and what the import had to change.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/importers/art_import.h"

namespace vel3::tools {

struct ContentSource {
  std::vector<TextArtRow> rows;
  // From the SAUCE record, empty when there is none or it leaves them blank.
  std::string title;
  std::string author;
  // What the reader will show differently from what the artist drew: colours
  // taken to the nearest text colour, columns cropped, cells that blink.
  std::vector<std::string> warnings;
  // The SAUCE record of art that the rows hold whole (not cropped), to be
  // kept with the entry.
  std::optional<SauceRecord> sauce;
};

// The rows of a .txt, .ans, .xb or .bin source (the formats of ArtFormatOf);
// throws TextArtError naming the file and, where the converter has one, the
// line and column.
ContentSource ConvertContentSource(const std::filesystem::path& path,
                                   const ImportOptions& options = {});

// How many cells of content bytes (character, attribute, ...) have attribute
// bit 7, which blinks in the reader.
long BlinkingCells(std::span<const std::uint8_t> cells);

}  // namespace vel3::tools
