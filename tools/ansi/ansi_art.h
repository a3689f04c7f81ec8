#pragma once

// ANSI art (.ANS): code page 437 bytes with escape sequences, drawn by a
// terminal 80 columns wide, turned into screen rows of 80 cells.
//
// Understood: SGR colours (ESC[...m: 0 reset, 1 bold = bright foreground,
// 5 blink, 7 inverse, 22/25/27 their ends, 30-37 and 39 foreground, 40-47 and
// 49 background), cursor moves (A B C D, H and f positioning, s and u save and
// restore), erase in display (2J) and in line (K), CR, LF, TAB (to the next
// multiple of 8), the 1Ah end of text and a SAUCE record with its comment
// block after it. Other CSI sequences (terminal modes such as ESC[?7h) are
// passed over. A line longer than 80 columns wraps.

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
  std::uint16_t width_columns = 0;
  std::uint16_t height_lines = 0;
  std::vector<std::string> comments;
};

struct AnsiArt {
  std::vector<TextArtRow> rows;
  std::optional<SauceRecord> sauce;
};

// Cells no sequence reaches: blanks in light grey on black, as on a terminal.
inline constexpr std::uint8_t kAnsiBlankAttribute = 0x07;

// Throws TextArtError naming `name` and the line and column (counted in bytes
// of the file's text lines) of an escape sequence that cannot be read.
AnsiArt ImportAnsi(std::span<const std::uint8_t> bytes, const std::string& name);
AnsiArt ImportAnsiFile(const std::filesystem::path& path);

}  // namespace vel3::tools
