#pragma once

// ANSI art (.ANS): code page 437 bytes with escape sequences, drawn the way
// the scene's renderers draw them, turned into screen rows of 80 cells.
//
// Understood: SGR colours (ESC[...m: 0 reset, 1 bold = bright foreground,
// 5 blink, 7 inverse, 22/25/27 their ends, 30-37, 39 and 90-97 foreground,
// 40-47, 49 and 100-107 background), PabloDraw's 24-bit colours (ESC[0;R;G;Bt
// background, ESC[1;R;G;Bt foreground) drawn in the nearest text colour,
// cursor moves (A B C D, H and f positioning, s and u save and restore),
// erase in display (2J) and in line (K), CR, LF, TAB (to the next multiple of
// 8), the 1Ah end of text and a SAUCE record with its comment block after it.
// Other CSI sequences (terminal modes such as ESC[?7h) are passed over.
//
// The cursor wraps as soon as it passes the last column, as it did under
// ANSI.SYS: a character written there, or a cursor-forward that reaches the
// margin, puts the cursor at the start of the next row. So a full line
// followed by CR LF leaves an empty row behind it, which art drawn for DOS
// expects.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/textart/text_art.h"

namespace vel3::tools {

// The metadata record some files carry after their 1Ah end.
struct SauceRecord {
  std::string title;
  std::string author;
  std::string group;
  std::uint8_t data_type = 0;
  std::uint8_t file_type = 0;
  // TInfo1 and TInfo2: the width and height of character and binary text.
  std::uint16_t width_columns = 0;
  std::uint16_t height_lines = 0;
  std::uint8_t flags = 0;
  std::vector<std::string> comments;

  // Bit 0 of the flags: attribute bit 7 brightens the background instead of
  // blinking (iCE colours).
  bool ice_colours() const { return (flags & 0x01) != 0; }
};

// The widest art drawn (SAUCE or XBin width); anything wider is a broken
// record rather than a picture.
inline constexpr int kMostArtColumns = 1024;

// What to do with art wider than the screen's 80 columns.
enum class WideArt {
  kRefuse,
  // Drawn at its own width, of which the left 80 columns are kept.
  kCrop,
};

struct AnsiArt {
  std::vector<TextArtRow> rows;
  std::optional<SauceRecord> sauce;
  // The width the art was drawn at: 80, or the SAUCE width of wider art.
  int width_columns = kRowCells;
  // How many 24-bit colour sequences were drawn in the nearest text colour.
  int true_colour_sequences = 0;
  // Whether a bright background was asked for (iCE colours in the SAUCE
  // record, SGR 100-107, a 24-bit background nearest a bright colour): such
  // cells have attribute bit 7, which the reader shows as blinking.
  bool bright_backgrounds = false;
};

// Cells no sequence reaches: blanks in light grey on black, as on a terminal.
inline constexpr std::uint8_t kAnsiBlankAttribute = 0x07;

// Throws TextArtError naming `name` and the line and column (counted in bytes
// of the file's text lines) of an escape sequence that cannot be read, or,
// without a place, a SAUCE width past 80 columns that `wide` refuses.
AnsiArt ImportAnsi(std::span<const std::uint8_t> bytes, const std::string& name,
                   WideArt wide = WideArt::kRefuse);
AnsiArt ImportAnsiFile(const std::filesystem::path& path, WideArt wide = WideArt::kRefuse);

// The whole file; throws TextArtError naming it when it cannot be read.
std::vector<std::uint8_t> ReadArtFile(const std::filesystem::path& path);

}  // namespace vel3::tools
