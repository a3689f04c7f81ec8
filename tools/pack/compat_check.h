#pragma once

// `vel3-pack check --compat`: ANSI art looked at for what the scene's
// renderers draw differently (the rules of tools/importers/ansi_compat.h), every
// construct a warning that names the file, its line and column, the byte
// offset and the cell.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/finding.h"

namespace vel3::tools {

// Past this many findings of one rule in one file, the rest are one line.
inline constexpr std::size_t kMostFindingsOfARule = 8;

// The scene art of `targets`: a file is taken as it is; a folder that holds
// an issue.toml gives the ANSI, XBin and binary text sources its manifest
// names, any other folder every .ans, .xb and .bin file under it, in the
// order of their names. XBin and binary text are looked at for their SAUCE
// records alone; any other file is read as ANSI art.
std::vector<std::filesystem::path> CompatSources(const std::vector<std::filesystem::path>& targets,
                                                 Findings& findings);

// The findings of one file as warnings (an error when it cannot be read);
// returns whether it has any.
bool AddCompatFindings(const std::filesystem::path& file, Findings& findings);

struct CompatSummary {
  std::size_t files = 0;
  // Files with at least one finding: drawn differently somewhere.
  std::size_t differing = 0;
};

CompatSummary CheckCompat(const std::vector<std::filesystem::path>& targets, Findings& findings);

// "looked at 3 files: 2 are drawn differently by some renderer; 0 errors, 7
// warnings".
std::string CompatSummaryLine(const CompatSummary& summary, const Findings& findings);

}  // namespace vel3::tools
