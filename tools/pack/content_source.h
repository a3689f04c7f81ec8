#pragma once

// The source of an entry's content, turned into the rows its content file
// holds: a text-art source (.txt) or ANSI art (.ans), with what its SAUCE
// record says about it and what the import had to change.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/importers/ansi_art.h"
#include "tools/importers/binary_art.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {

enum class ContentKind { kTextArt, kAnsi, kXBin, kContentFile };

// By the name's extension, without regard to case: .txt, .ans, .xb, and .bin
// for binary text, which is what a content file itself is. nullopt for
// anything else.
std::optional<ContentKind> ContentKindOf(const std::filesystem::path& path);

// What a source's manifest entry allows.
struct SourceOptions {
  WideArt wide = WideArt::kRefuse;
  OwnLook own = OwnLook::kRefuse;
};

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

// The rows of a .txt, .ans, .xb or .bin source; throws TextArtError naming the
// file and, where the converter has one, the line and column.
ContentSource ConvertContentSource(const std::filesystem::path& path, SourceOptions options = {});

// How many cells of content bytes (character, attribute, ...) have attribute
// bit 7, which blinks in the reader.
long BlinkingCells(std::span<const std::uint8_t> cells);

}  // namespace vel3::tools
