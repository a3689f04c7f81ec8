#pragma once

// Scene art stored as screen cells rather than as escape sequences:
//
// - XBin (.XB): a header ("XBIN", 1Ah, width, height, font height, flags),
//   an optional palette of 16 six-bit colours, an optional font of 256 or 512
//   glyphs, and the cells, raw or run-length compressed;
// - binary text (.BIN): character and attribute bytes, 160 a row.
//
// Either may carry a SAUCE record after it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/importers/art_import.h"

namespace vel3::tools {

// Throw TextArtError naming `name` (without a place) for a file that is not
// what it says, art wider than 80 columns that `wide` does not crop, and an
// own palette or font that `own` refuses, each with the reason.
ImportedArt ImportXBin(std::span<const std::uint8_t> bytes, const std::string& name, WideArt wide,
                       OwnLook own);
ImportedArt ImportBinaryText(std::span<const std::uint8_t> bytes, const std::string& name,
                             WideArt wide);

}  // namespace vel3::tools
