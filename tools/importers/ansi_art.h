#pragma once

// ANSI art (.ANS): code page 437 bytes with escape sequences, drawn the way
// the scene's renderers draw them, turned into screen rows of 80 cells.
//
// Understood: SGR colours (ESC[...m: 0 reset, 1 bold = bright foreground,
// 5 blink, 7 inverse, 22/25/27 their ends, 30-37, 39 and 90-97 foreground,
// 40-47, 49 and 100-107 background; 38 and 48 with 2;R;G;B or 5;N, 24-bit
// and 256-colour foregrounds and backgrounds), PabloDraw's 24-bit colours
// (ESC[0;R;G;Bt background, ESC[1;R;G;Bt foreground), the colours beyond the
// sixteen drawn in the nearest text colour,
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
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/importers/art_import.h"

namespace vel3::tools {

// Cells no sequence reaches: blanks in light grey on black, as on a terminal.
inline constexpr std::uint8_t kAnsiBlankAttribute = 0x07;

// One step the importer takes through the file, for the tools that look at
// how a file is drawn: a character put on the canvas, a control, or an
// escape sequence.
struct AnsiStep {
  enum class Kind { kCharacter, kCarriageReturn, kLineFeed, kTab, kSequence };
  Kind kind = Kind::kCharacter;
  // Its first byte in the file, and that byte's line and column counted in
  // bytes of the file's text lines (1-based).
  std::size_t offset = 0;
  int line = 1;
  int column = 1;
  // The character, or the sequence's final byte with its parameters.
  std::uint8_t byte = 0;
  bool private_mode = false;
  std::vector<int> parameters;
  // Where the cursor stood (0-based row and column) and the pen's attribute
  // before the step was taken.
  int cursor_row = 0;
  int cursor_column = 0;
  std::uint8_t attribute = 0x07;
};
using AnsiStepWatcher = std::function<void(const AnsiStep&)>;

// Throws TextArtError naming `name` and the line and column (counted in bytes
// of the file's text lines) of an escape sequence that cannot be read, or,
// without a place, a SAUCE width past 80 columns that `wide` refuses.
// `watch`, when given, sees every step before it is taken.
ImportedArt ImportAnsi(std::span<const std::uint8_t> bytes, const std::string& name,
                       WideArt wide = WideArt::kRefuse, const AnsiStepWatcher& watch = {});

}  // namespace vel3::tools
