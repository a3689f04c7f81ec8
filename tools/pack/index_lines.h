#pragma once

// The index file's lines as the magazine's text file reads them, for the
// check's own look at what the readers take in: CR LF ends a line, and so
// does a CR alone; an LF that follows no CR is a character of its line; a 1Ah
// byte ends the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel3::tools {

std::vector<std::string> ReaderLines(std::string_view bytes);

// An entry's text lines as they stand in the file, untruncated.
struct IndexEntryLines {
  // 1-based line number of the title (the marker stands on the line before).
  int title_line = 0;
  std::string title;
  std::string author;
  std::string description;
};

// The item-th entry (from 1) behind the key line `key`, found as the entry
// reader finds it: the first key line, then the item-th marker line behind it.
std::optional<IndexEntryLines> FindEntryLines(const std::vector<std::string>& lines,
                                              std::string_view key, int item);

}  // namespace vel3::tools
