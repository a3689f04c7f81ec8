#pragma once

// Writing the index file "Vel3.Dat": per section its key line, per entry the
// marker line (15h 1Ch), title, author, description and length in rows, an
// "EOS" line after each section and an "EOF" line at the end; every line ends
// with CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace vel3::tools {

inline constexpr std::string_view kIndexName = "Vel3.Dat";
inline constexpr std::string_view kEntryMarker = "\x15\x1C";
inline constexpr std::string_view kSectionEnd = "EOS";
inline constexpr std::string_view kIndexEnd = "EOF";
inline constexpr std::string_view kLineEnd = "\r\n";

struct IndexEntry {
  std::string title;
  std::string author;
  std::string description;
  int rows = 0;
};

struct IndexSection {
  std::string key;
  std::vector<IndexEntry> entries;
};

std::string IndexFileBytes(const std::vector<IndexSection>& sections);

}  // namespace vel3::tools
