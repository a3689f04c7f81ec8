#pragma once

// The readers of the index file "Vel3.Dat". Each call opens the file, reads it
// from its first line and closes it again; both work on the shell's MagState.
//
// The index is a text file of sections: a key line ("intro", "arti", ...),
// entries of five lines each (the marker line 15h 1Ch, title, author,
// description, length in rows) and an "EOS" line; an "EOF" line follows the
// last section. Lines are compared byte for byte and whole.

#include <string_view>

#include "platform/str.h"
#include "platform/text_file.h"

namespace vel3::content {

inline constexpr std::string_view kIndexFileName = "Vel3.Dat";

// The index file and the line that every read goes into unless it has a
// field of its own. Module globals, cleared at start-up.
extern platform::TextFile IndexFile;
extern platform::Str255 IndexLine;

// Fills Titles and Descriptions slots 1..n of MagState for the section
// SectionKey, reading at most SectionTotal entries, and leaves n in EntryLines.
void LoadSection();

// Fills EntryTitle, EntryAuthor and EntryLines of MagState for the
// Selected-th entry marker behind the key line of SectionKey.
void LoadEntry();

}  // namespace vel3::content
