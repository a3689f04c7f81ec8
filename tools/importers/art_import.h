#pragma once

// One way in for every art format an entry's source may be: text art (.txt),
// ANSI art (.ans), XBin (.xb) and binary text (.bin). The format is chosen
// here, by the file's extension; each format's reader (text_art.h,
// ansi_art.h, binary_art.h) gives the same result, with the SAUCE record the
// file carries.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/importers/sauce.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {

// The widest art drawn (SAUCE or XBin width); anything wider is a broken
// record rather than a picture.
inline constexpr int kMostArtColumns = 1024;
// The longest art read, in rows, whatever its format: sixteen times the
// viewer's longest entry, enough for any split into entries.
inline constexpr int kMostArtRows = 4096;

enum class ArtFormat { kTextArt, kAnsi, kXBin, kBinaryText };

// By the name's extension, without regard to case: .txt, .ans, .xb, .bin.
// nullopt for anything else.
std::optional<ArtFormat> ArtFormatOf(const std::filesystem::path& path);

// What to do with art wider than the screen's 80 columns.
enum class WideArt {
  kRefuse,
  // Drawn at its own width, of which the left 80 columns are kept.
  kCrop,
};

// What to do with an XBin file's own palette or font.
enum class OwnLook {
  kRefuse,
  // Its colours in the nearest standard text colours, its glyphs the
  // standard ones.
  kApproximate,
};

struct ImportOptions {
  WideArt wide = WideArt::kRefuse;
  OwnLook own = OwnLook::kRefuse;
};

// Art of any format as screen rows of 80 cells, with what the import had to
// change to draw it so.
struct ImportedArt {
  std::vector<TextArtRow> rows;
  std::optional<SauceRecord> sauce;
  // The width the art was drawn at: 80, or the SAUCE or XBin width of wider
  // art, of which the rows keep the left 80 columns.
  int width_columns = kRowCells;
  // How many 24-bit (or 256-colour) ANSI sequences were drawn in the nearest
  // text colour.
  int true_colour_sequences = 0;
  // Whether attribute bit 7 was meant as a bright background (iCE colours in
  // the SAUCE record or the XBin flags, SGR 100-107, a 24-bit background
  // nearest a bright colour): such cells blink in the reader.
  bool bright_backgrounds = false;
  // What stood in for the file's own look: "its own palette", "its own font".
  std::vector<std::string> approximated;
};

// Throws TextArtError naming `name` and, where the format's reader has one,
// the line and column of what cannot be read or what `options` refuse.
ImportedArt ImportArt(std::span<const std::uint8_t> bytes, const std::string& name,
                      ArtFormat format, const ImportOptions& options = {});
// The file in the format ArtFormatOf its name; throws TextArtError naming it
// when it cannot be read or is of no format.
ImportedArt ImportArtFile(const std::filesystem::path& path, const ImportOptions& options = {});

// The whole file; throws TextArtError naming it when it cannot be read.
std::vector<std::uint8_t> ReadArtFile(const std::filesystem::path& path);

}  // namespace vel3::tools
