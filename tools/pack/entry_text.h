#pragma once

// The rules every entry of an issue keeps, both when the packer writes the
// index and when it checks one: how much of each line the magazine shows,
// which bytes it can show, and how long an entry may be.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/finding.h"

namespace vel3::tools {

enum class EntryField { kTitle, kAuthor, kDescription };

// The readers keep 30 characters of a title, and the list shows them all.
inline constexpr std::size_t kTitleCharacters = 30;
// The viewer writes the author and the title from column 59 of rows 7 and 8:
// 22 characters reach column 80, the rest wraps into the row below, where
// the title's rest is covered by the page.
inline constexpr std::size_t kViewerCharacters = 22;
inline constexpr std::size_t kAuthorCharacters = kViewerCharacters;
// The list keeps 78 characters of a description.
inline constexpr std::size_t kDescriptionCharacters = 78;
// The list centres a description at column 38 - length / 2 on a row blanked
// from column 4; from 70 characters on it starts left of that and leaves
// characters behind when the next entry's description is drawn.
inline constexpr std::size_t kCentredDescriptionCharacters = 69;
// The viewer takes the low 8 bits of an entry's length.
inline constexpr long kMostEntryRows = 255;

const char* FieldName(EntryField field);

struct TextFault {
  Severity severity = Severity::kError;
  std::string message;
};

// What is wrong with one entry line: too long, bytes that are not plain
// printable ASCII (the magazine writes them byte for byte, and control bytes
// would read as line ends, markers or the end of the file), or a text that
// reads as a line of the index's own structure ("EOS", "EOF", a section key).
std::vector<TextFault> EntryTextFaults(EntryField field, std::string_view text);

// Why an entry of `rows` rows cannot be shown whole, if it cannot.
std::optional<std::string> EntryRowsFault(long rows);

}  // namespace vel3::tools
