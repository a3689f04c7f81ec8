#pragma once

// The words on a text screen, for those who read it with a screen reader or a
// braille display, and for the site's text of an entry: each cell's own
// character through the CP437 table, never a look-alike of the glyph a font
// draws for it.
//
// Which cells are words and which are drawing is decided from the cells alone:
//
//   - box lines, blocks and shades (CP437 B0h-DFh, FEh) are drawing; the
//     symbol glyphs of the control codes (01h-1Fh, 7Fh: smileys, card suits,
//     arrows) are marks, as below;
//   - a cell drawn in its own background colour shows nothing and is left out;
//   - marks are the characters that are neither letters, digits nor blanks.
//     A run of them is punctuation when it touches a word, is at most three
//     long and holds none of the frame marks / \ | _ ~ = * # ^ ` (but for one
//     alone between two words: "and/or"): "don't", "find..", "(so)," and
//     "intr0-duction" keep theirs. Every other run is drawing: "-=-=-", a lone
//     ":)", and the frames of "/1/..title" and "\3\.\title\", which read
//     "1 title" and "3 title".
//
// What is left of a row is its words, separated by single spaces; a row of
// none is no line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/text_cells.h"

namespace vel3::machine {

inline constexpr int kScreenTextColumns = kTextColumns;
inline constexpr int kScreenTextRows = kTextRows;
inline constexpr std::size_t kScreenTextCells = kScreenTextColumns * kScreenTextRows;

// Box-drawing, block and shade glyphs: pictures, not letters.
bool IsDrawingCharacter(std::uint8_t code);

// The cells of one row, character and attribute bytes in turn, as text in
// UTF-8 by the rule above; empty when the row holds no words.
std::string RowText(std::span<const std::uint8_t> row_cells,
                    AttributeBlink blink = AttributeBlink::kEnabled);

// The same, with the attribute of the first character kept (0 when none).
std::string RowText(std::span<const std::uint8_t> row_cells, AttributeBlink blink,
                    std::uint8_t& first_attribute);

// One row of the screen read as text, with where it is and the attribute of
// its first character (which tells the list's current entry from its
// neighbours, white from grey).
struct ScreenLine {
  int row = 0;  // 0-based
  std::uint8_t attribute = 0;
  std::string text;

  bool operator==(const ScreenLine&) const = default;
};

// The 25 rows of a screen's cells (4000 bytes, as Vga::visible_cells gives
// them) in reading order: only the rows that hold words. Cells whose mask
// entry is set are left out, as blanks (the front ends' animated cells).
std::vector<ScreenLine> ScreenLines(std::span<const std::uint8_t> cells,
                                    AttributeBlink blink = AttributeBlink::kEnabled,
                                    const std::array<bool, kScreenTextCells>* left_out = nullptr);

}  // namespace vel3::machine
