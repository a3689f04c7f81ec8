/*
 * Fills lines greedily: a word joins the current line if it fits, otherwise the line is finished
 * and the same word is tried again on an empty one. Runs of blanks collapse, and text without
 * words gives no lines.
 */
#include "frontends/terminal/word_wrap.h"

#include <algorithm>

namespace vel3::frontends {

std::vector<std::string> WrapAtWords(std::string_view text, int width) {
  const auto line_length = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    if (text[start] == ' ') {
      ++start;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', start), text.size());
    std::string_view word = text.substr(start, end - start);
    start = end;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? line_length : line_length - line.size() - 1;
      // A full line makes `room` wrap to a huge value, so the size test must come first.
      if (line.size() < line_length && word.size() <= room) {
        if (!line.empty())
          line += ' ';
        line += word;
        word = {};
      } else if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
      } else {
        // At width 4, "abcdefghij" becomes "abcd", "efgh" and "ij".
        lines.emplace_back(word.substr(0, line_length));
        word.remove_prefix(line_length);
      }
    }
  }
  if (!line.empty())
    lines.push_back(std::move(line));
  return lines;
}

}  // namespace vel3::frontends
