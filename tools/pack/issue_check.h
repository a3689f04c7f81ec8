#pragma once

// `vel3-pack check`: an issue folder as the reader will see it. Every finding
// names the file, and the section and entry it belongs to.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/importers/sauce.h"
#include "tools/pack/finding.h"

namespace vel3::tools {

// Checks the index (CR LF line ends, no 1Ah before its end, the text and
// length of every entry the lists offer, LoadSection and LoadEntry, run on the
// emulated machine, finding the same entries) and every content file (found
// as DOS finds it, a whole number of rows, at least as many as the index
// states).
struct CheckedEntry {
  std::string key;
  int item = 0;
  // Whether LoadEntry read it without stopping the magazine.
  bool read = false;
  std::string title;
  std::string author;
  int rows = 0;
  // The SAUCE record its source had, kept beside the content file.
  std::optional<SauceRecord> sauce;
};

struct CheckSummary {
  int sections = 0;
  // Every entry the lists offer, in list order, section after section.
  std::vector<CheckedEntry> entries;
};

CheckSummary CheckIssue(const std::filesystem::path& folder, Findings& findings);

// "checked 50 entries in 7 sections: 1 error, 3 warnings".
std::string CheckSummaryLine(const CheckSummary& summary, const Findings& findings);

// "arti 2  Urdo.Bin  "The half-block trick" by ochre_wyrm, 40 rows", with the
// title and author shown as every message shows a file's text.
std::string CheckedEntryLine(const CheckedEntry& entry);

// "    SAUCE title: Harbour lights" and the other fields of its record, one a
// line, their controls shown escaped; none when it has no record.
std::vector<std::string> CheckedEntrySauceLines(const CheckedEntry& entry);

}  // namespace vel3::tools
