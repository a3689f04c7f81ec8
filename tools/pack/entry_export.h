#pragma once

// An entry's rows written out for people and for other tools: plain UTF-8
// text, and ANSI art with a SAUCE record that the ANSI importer reads back to
// the same rows.

#include <span>
#include <string>
#include <vector>

#include "tools/pack/issue_contents.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {

// One line per row, each cell the Unicode character of its CP437 code, the
// blanks at the end of a line left out; every line ends with LF.
std::string PlainTextOf(std::span<const TextArtRow> rows);

struct AnsiExport {
  std::string bytes;
  // Cells ANSI art cannot carry (codes a terminal takes as controls), each
  // "row R, column C: ..." (1-based); they are written as blanks.
  std::vector<std::string> lost_cells;
};

// The rows as ANSI art: SGR colours (bold for the bright foregrounds, blink
// for bit 7), each row's cells up to the last that differs from the
// importer's blank, CR LF between rows; then the 1Ah end of text and the
// SAUCE record of the entry's source as it stood, when it has one for ANSI
// art, or else a record with the entry's title, author and length, and its
// description as the comment.
AnsiExport AnsiArtOf(const IssueEntry& entry, std::string_view date);

}  // namespace vel3::tools
