/*
 * Splits index bytes into lines at each CR, then finds an entry among those lines by its key line
 * and a count of marker lines, so FindEntryLines expects the vector that ReaderLines makes.
 */
#include "tools/pack/index_lines.h"

#include <algorithm>

#include "tools/pack/index_file.h"

namespace vel3::tools {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = '\x1A';

}  // namespace

std::vector<std::string> ReaderLines(std::string_view bytes) {
  bytes = bytes.substr(0, std::min(bytes.find(kEndOfText), bytes.size()));
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (bytes[index] != kCarriageReturn) {
      line += bytes[index];
      continue;
    }
    lines.push_back(std::move(line));
    line.clear();
    if (index + 1 < bytes.size() && bytes[index + 1] == kLineFeed)
      ++index;
  }
  // Text behind the last CR still counts as a line, but a file that ends in CR gains no empty one.
  if (!line.empty())
    lines.push_back(std::move(line));
  return lines;
}

std::optional<IndexEntryLines> FindEntryLines(const std::vector<std::string>& lines,
                                              std::string_view key, int item) {
  auto line = std::find(lines.begin(), lines.end(), key);
  for (int markers = 0; line != lines.end() && markers < item;) {
    ++line;
    if (line != lines.end() && *line == kEntryMarker)
      ++markers;
  }
  if (line == lines.end())
    return std::nullopt;
  const auto text = [&](std::ptrdiff_t offset) {
    return lines.end() - line > offset ? *(line + offset) : std::string();
  };
  // With the key at index 0 and the first marker at index 1, item 1 gives title_line 3: one step
  // from the marker to the title, and one for counting from 1.
  return IndexEntryLines{.title_line = static_cast<int>(line - lines.begin()) + 2,
                         .title = text(1),
                         .author = text(2),
                         .description = text(3)};
}

}  // namespace vel3::tools
