#pragma once

// The issue manifest, SOURCE/issue.toml: the sections in menu order, each with
// its entries in list order (title, author, description and the source of the
// content), every value with the place where it stands in the file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/finding.h"

namespace vel3::tools {

inline constexpr std::string_view kManifestName = "issue.toml";
// Far more than the seven sections and their entries can fill; a larger
// manifest is refused unread.
inline constexpr std::size_t kMostManifestBytes = 1024 * 1024;

// A 1-based line and column of the manifest.
struct ManifestPlace {
  int line = 0;
  int column = 0;
};

struct ManifestText {
  std::string text;
  ManifestPlace place;
};

struct ManifestNumber {
  std::int64_t value = 0;
  ManifestPlace place;
};

struct ManifestEntry {
  // The [[section.entry]] header.
  ManifestPlace place;
  // Missing or mistyped values are left out; the reader has reported those
  // that must be there. A title or author left out is taken from the
  // source's SAUCE record.
  std::optional<ManifestText> title;
  std::optional<ManifestText> author;
  std::optional<ManifestText> description;
  // Relative to the manifest's folder.
  std::optional<ManifestText> source;
  // Art wider than 80 columns keeps its left 80 instead of being refused.
  bool crop = false;
  // Art longer than the viewer's 255 rows becomes consecutive entries,
  // "TITLE (1/3)" and so on, instead of being refused.
  bool split = false;
  // XBin art with its own palette or font is drawn in the nearest standard
  // colours and the standard glyphs instead of being refused.
  bool approximate = false;
  // The rows the index states, when fewer than the source has: the viewer
  // scrolls through these only, and the content file holds them all. Left
  // out, the index states every row of the source.
  std::optional<ManifestNumber> rows;
};

struct ManifestSection {
  // The [[section]] header.
  ManifestPlace place;
  std::optional<ManifestText> key;
  std::vector<ManifestEntry> entries;
};

struct IssueManifest {
  // The manifest as findings name it.
  std::string file;
  // The issue's name, as its web site gives it.
  std::optional<ManifestText> title;
  std::vector<ManifestSection> sections;
};

// Reads the manifest's tables and values. A missing key, a value of the wrong
// type and an unknown key go into findings (errors, unknown keys warnings);
// nullopt when the file cannot be read or is not TOML.
std::optional<IssueManifest> ReadManifest(const std::filesystem::path& file, Findings& findings);

// Whether any entry of the section may become several; then the section's
// count of entries is known only once its sources are read.
bool SplitsAnEntry(const ManifestSection& section);

// The magazine's own rules: the seven sections in menu order with the entry
// counts the reader lists, and every entry's text as the reader will show it.
void CheckManifest(const IssueManifest& manifest, Findings& findings);

}  // namespace vel3::tools
