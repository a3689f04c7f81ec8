/*
 * Walks the bytes of the index once, keeping a 1-based line number, and adds what it finds about
 * line ends and 1Ah bytes to the caller's findings.
 */
#include <string>

#include "tools/pack/index_bytes_check.h"

namespace vel3::tools {

void CheckIndexBytes(std::string_view bytes, const std::string& file, Findings& findings) {
  int line = 1;
  int lone_line_feeds = 0;
  int first_lone_line_feed = 0;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const char byte = bytes[index];
    // The bounds test comes before the look ahead, so a CR as the very last byte counts as a CR
    // alone.
    const bool crlf = byte == '\r' && index + 1 < bytes.size() && bytes[index + 1] == '\n';
    if (byte == '\x1A') {
      const std::size_t behind = bytes.size() - index - 1;
      if (behind > 0) {
        findings.error(file, line, 0,
                       "a 1Ah byte ends the file for the reader; the " + std::to_string(behind) +
                           " bytes behind it are never read");
      }
      return;
    }
    if (byte == '\n') {
      if (lone_line_feeds++ == 0)
        first_lone_line_feed = line;
      ++line;
    } else if (byte == '\r' && !crlf) {
      findings.warning(file, line, 0, "the line ends with a CR alone instead of CR LF");
      ++line;
    } else if (crlf) {
      // Steps over the LF of the pair, which would otherwise be counted as a lone LF and as a
      // second line.
      ++index;
      ++line;
    }
  }
  if (lone_line_feeds > 0) {
    findings.error(file, first_lone_line_feed, 0,
                   "the lines end with an LF alone (" + std::to_string(lone_line_feeds) +
                       " times, the first here); the reader ends lines at CR LF and reads an LF "
                       "alone as part of the line");
  }
}

}  // namespace vel3::tools
