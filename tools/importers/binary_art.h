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
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/importers/ansi_art.h"

namespace vel3::tools {

// What to do with an XBin file's own palette or font.
enum class OwnLook {
  kRefuse,
  // Its colours in the nearest standard text colours, its glyphs the
  // standard ones.
  kApproximate,
};

struct BinaryArt {
  std::vector<TextArtRow> rows;
  std::optional<SauceRecord> sauce;
  int width_columns = kRowCells;
  // Attribute bit 7 brightens the background (the XBin non-blink flag, or the
  // SAUCE iCE flag of binary text).
  bool ice_colours = false;
  // What approximation stood in for: "its own palette", "its own font".
  std::vector<std::string> approximated;
};

// Throw TextArtError naming `name` (without a place) for a file that is not
// what it says, art wider than 80 columns that `wide` does not crop, and an
// own palette or font that `own` refuses, each with the reason.
BinaryArt ImportXBin(std::span<const std::uint8_t> bytes, const std::string& name, WideArt wide,
                     OwnLook own);
BinaryArt ImportBinaryText(std::span<const std::uint8_t> bytes, const std::string& name,
                           WideArt wide);

}  // namespace vel3::tools
