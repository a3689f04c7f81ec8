#pragma once

// `vel3-pack build`: the issue of a source folder (its issue.toml and the
// sources it names) packed into the folder the reader reads.

#include <filesystem>
#include <string>

#include "tools/pack/finding.h"

namespace vel3::tools {

struct BuildSummary {
  int entries = 0;
  int sections = 0;
  long rows = 0;
  // Every file written: the index and the content files.
  long bytes = 0;
};

// "packed 50 entries in 7 sections: 2,244 rows, 363,927 bytes"
std::string SummaryLine(const BuildSummary& summary);

// Reads SOURCE/issue.toml, converts every entry's source and writes OUT/Vel3.Dat
// and one content file per entry. OUT is replaced whole, and only when
// everything succeeded; otherwise it stays as it was. Returns whether the
// build succeeded; what it found (errors and warnings) goes into findings.
// `summary`, when given, is filled in when the build succeeds.
bool BuildIssue(const std::filesystem::path& source_folder, const std::filesystem::path& out_folder,
                Findings& findings, BuildSummary* summary = nullptr);

}  // namespace vel3::tools
