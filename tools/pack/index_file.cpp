/*
 * Builds the whole index in one string, with sections and entries in the order given. Texts go in
 * as they are and must hold no line break, or an entry would take more than its five lines.
 */
#include "tools/pack/index_file.h"

namespace vel3::tools {
namespace {

void AppendLine(std::string& bytes, std::string_view line) {
  bytes += line;
  bytes += kLineEnd;
}

}  // namespace

std::string IndexFileBytes(const std::vector<IndexSection>& sections) {
  std::string bytes;
  for (const IndexSection& section : sections) {
    AppendLine(bytes, section.key);
    for (const IndexEntry& entry : section.entries) {
      AppendLine(bytes, kEntryMarker);
      AppendLine(bytes, entry.title);
      AppendLine(bytes, entry.author);
      AppendLine(bytes, entry.description);
      AppendLine(bytes, std::to_string(entry.rows));
    }
    AppendLine(bytes, kSectionEnd);
  }
  AppendLine(bytes, kIndexEnd);
  return bytes;
}

}  // namespace vel3::tools
