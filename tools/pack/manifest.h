#pragma once

// The issue manifest, SOURCE/issue.toml: the sections in menu order, each with
// its entries in list order (title, author, description and the source of the
// content), every value with the place where it stands in the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/finding.h"

namespace vel3::tools {

inline constexpr std::string_view kManifestName = "issue.toml";

// A 1-based line and column of the manifest.
struct ManifestPlace {
  int line = 0;
  int column = 0;
};

struct ManifestText {
  std::string text;
  ManifestPlace place;
};

struct ManifestEntry {
  // The [[section.entry]] header.
  ManifestPlace place;
  // Missing or mistyped values are left out; the reader has reported them.
  std::optional<ManifestText> title;
  std::optional<ManifestText> author;
  std::optional<ManifestText> description;
  // Relative to the manifest's folder.
  std::optional<ManifestText> source;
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
  std::vector<ManifestSection> sections;
};

// Reads the manifest's tables and values. A missing key, a value of the wrong
// type and an unknown key go into findings (errors, unknown keys warnings);
// nullopt when the file cannot be read or is not TOML.
std::optional<IssueManifest> ReadManifest(const std::filesystem::path& file, Findings& findings);

// The magazine's own rules: the seven sections in menu order with the entry
// counts the reader lists, and every entry's text as the reader will show it.
void CheckManifest(const IssueManifest& manifest, Findings& findings);

}  // namespace vel3::tools
