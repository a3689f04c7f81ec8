#pragma once

// The source of an entry's content, turned into the rows its content file
// holds: a text-art source (.txt) or ANSI art (.ans).

#include <filesystem>
#include <optional>
#include <vector>

#include "tools/textart/text_art.h"

namespace vel3::tools {

enum class ContentKind { kTextArt, kAnsi, kContentFile };

// By the name's extension, without regard to case: .txt, .ans, and .bin for
// a content file itself. nullopt for anything else.
std::optional<ContentKind> ContentKindOf(const std::filesystem::path& path);

// The rows of a .txt or .ans source; throws TextArtError naming the file and,
// where the converter has one, the line and column.
std::vector<TextArtRow> ConvertContentSource(const std::filesystem::path& path);

}  // namespace vel3::tools
