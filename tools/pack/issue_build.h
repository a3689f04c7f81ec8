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
  // Every file the reader reads: the index and the content files.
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

// Whether `folder` is an issue's source: it holds issue.toml and no Vel3.Dat.
bool IsIssueSource(const std::filesystem::path& folder);

// `vel3-pack check` of a source folder: everything the build would find,
// without writing anything, and what the scene's renderers draw differently
// in its scene-art sources, as warnings. The summary counts what the build would
// pack.
BuildSummary CheckIssueSource(const std::filesystem::path& source_folder, Findings& findings);

// "checked the source of 50 entries in 7 sections: no findings".
std::string SourceCheckSummaryLine(const BuildSummary& summary, const Findings& findings);

}  // namespace vel3::tools
