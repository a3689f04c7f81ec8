/*
 * Collects scene art from files and folders and turns what renderers would draw differently in it
 * into findings. CheckCompat drives it: CompatSources expands the targets into a list of files,
 * and AddCompatFindings reads each one and adds its warnings. Faults go into the same Findings,
 * and the run carries on with the next file. The counts end up in CompatSummaryLine.
 */
#include "tools/pack/compat_check.h"

#include <algorithm>
#include <array>
#include <map>

#include "tools/importers/ansi_compat.h"
#include "tools/importers/art_import.h"
#include "tools/pack/manifest.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

// ANSI art, and the cell formats whose SAUCE record may ask what the reader
// does not do.
bool IsSceneArt(const fs::path& path) {
  const std::optional<ArtFormat> format = ArtFormatOf(path);
  // A path without a known format is not scene art.
  return format && format != ArtFormat::kTextArt;
}

// Art stored as cells has only its SAUCE record looked at; any other file is
// read as ANSI art.
ArtFormat CompatFormatOf(const fs::path& path) {
  const std::optional<ArtFormat> format = ArtFormatOf(path);
  return format == ArtFormat::kXBin || format == ArtFormat::kBinaryText ? *format
                                                                        : ArtFormat::kAnsi;
}

std::vector<fs::path> ManifestArtSources(const fs::path& folder, Findings& findings) {
  // The manifest's own faults are the build's to report; here it only names
  // the sources.
  Findings manifest_findings;
  const std::optional<IssueManifest> manifest =
      ReadManifest(folder / kManifestName, manifest_findings);
  // With no manifest there is nothing to look at, so its findings are passed on to explain why.
  // Those of a manifest that could be read are dropped.
  if (!manifest) {
    for (const Finding& finding : manifest_findings.list())
      findings.add(finding);
    return {};
  }
  std::vector<fs::path> sources;
  for (const ManifestSection& section : manifest->sections) {
    for (const ManifestEntry& entry : section.entries) {
      if (entry.source && IsSceneArt(entry.source->text)) {
        const fs::path path = folder / entry.source->text;
        // A source that several entries name is listed once, at its first mention. Paths are
        // compared as written, so "a.ans" and "./a.ans" are two.
        if (std::find(sources.begin(), sources.end(), path) == sources.end())
          sources.push_back(path);
      }
    }
  }
  return sources;
}

std::vector<fs::path> ArtFilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // The error_code forms keep a folder that cannot be read from throwing out of the walk.
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && IsSceneArt(it->path()))
      files.push_back(it->path());
  }
  // Directory iteration has no set order; sorting gives the same report on each run.
  std::sort(files.begin(), files.end());
  return files;
}

Finding CompatWarning(const fs::path& file, const CompatFinding& finding, bool brief) {
  std::string message = DescribeCompatFinding(finding, brief);
  // The name from the record appears only in the full message, not in the brief ones for repeats.
  if (!brief && !finding.detail.empty())
    message += " The record names \"" + finding.detail + "\".";
  return MakeFinding(Severity::kWarning, file.string(), finding.line, finding.column,
                     std::move(message));
}

}  // namespace

std::vector<fs::path> CompatSources(const std::vector<fs::path>& targets, Findings& findings) {
  std::vector<fs::path> sources;
  for (const fs::path& target : targets) {
    std::error_code error;
    std::vector<fs::path> found;
    // A path that does not exist is no directory either, so it stays in the list as a file.
    if (!fs::is_directory(target, error))
      found = {target};
    else if (fs::exists(target / kManifestName, error))
      found = ManifestArtSources(target, findings);
    else
      found = ArtFilesUnder(target);
    // Targets keep their order, and a file reached through two of them is listed twice.
    sources.insert(sources.end(), found.begin(), found.end());
  }
  return sources;
}

bool AddCompatFindings(const fs::path& file, Findings& findings) {
  std::vector<CompatFinding> found;
  try {
    const std::vector<std::uint8_t> bytes = ReadArtFile(file);
    found = FindCompatDifferences(bytes, file.string(), CompatFormatOf(file));
  } catch (const TextArtError& fault) {
    // An unreadable file is an error but not a difference, hence the false.
    findings.error(fault.file(), fault.line(), fault.column(),
                   "cannot be looked at as ANSI art: " + fault.message());
    return false;
  }
  std::map<CompatCode, std::size_t> seen;
  // Points into `found`, which must not change from here on.
  std::map<CompatCode, const CompatFinding*> last;
  for (const CompatFinding& finding : found) {
    // Counts from 1, so the first finding of a rule is told in full, the second to the eighth
    // briefly, and later ones are only counted.
    const std::size_t count = ++seen[finding.code];
    if (count <= kMostFindingsOfARule)
      findings.add(CompatWarning(file, finding, count > 1));
    last[finding.code] = &finding;
  }
  for (const auto& [code, count] : seen) {
    if (count <= kMostFindingsOfARule)
      continue;
    // With 11 findings of one rule, 8 have been added and this line stands for the other 3. It
    // covers several places, so line and column are 0.
    findings.warning(file.string(), 0, 0,
                     std::string(RuleOf(code).name) + ": " +
                         Counted(static_cast<long>(count - kMostFindingsOfARule), "more", "more") +
                         " like these, the last at byte " + std::to_string(last[code]->offset));
  }
  return !found.empty();
}

CompatSummary CheckCompat(const std::vector<fs::path>& targets, Findings& findings) {
  CompatSummary summary;
  for (const fs::path& file : CompatSources(targets, findings)) {
    // Counted before the file is read, so `files` includes those that fail.
    ++summary.files;
    if (AddCompatFindings(file, findings))
      ++summary.differing;
  }
  return summary;
}

std::string CompatSummaryLine(const CompatSummary& summary, const Findings& findings) {
  // Only a count of exactly 1 takes "is"; 0 takes "are".
  return "looked at " + Counted(static_cast<long>(summary.files), "file", "files") + ": " +
         std::to_string(summary.differing) + (summary.differing == 1 ? " is" : " are") +
         " drawn differently by some renderer; " + FindingCounts(findings);
}

}  // namespace vel3::tools
