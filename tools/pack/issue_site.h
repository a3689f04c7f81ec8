#pragma once

// `vel3-pack site`: an issue folder as a static web site. OUT holds
// index.html (the sections and entries, a search box and a link to the
// reader), KEY-N.html per entry (its rows as coloured text, its title, author
// and section, a picture of its first screen and links to its neighbours),
// screens/KEY-N.png, site.css, search.js and search.json, and in reader/ the
// web build of the reader, which opens at an entry from reader/#KEY/N.

#include <filesystem>
#include <optional>
#include <string>

#include "tools/pack/finding.h"
#include "tools/pack/issue_contents.h"

namespace vel3::tools {

struct SiteOptions {
  // The name, for the pages' titles and headings.
  std::string title;
  // The web build's folder (index.html, vel3.js, vel3.wasm, vel3.data), copied
  // into reader/; without it the site has no reader and links to none. A
  // reader built with another issue is copied with a warning.
  std::optional<std::filesystem::path> reader;
};

// Writes OUT whole, replacing an earlier site (a folder holding search.json)
// and nothing else; OUT stays as it was on failure.
MadeFolder BuildSite(const std::filesystem::path& folder, const std::filesystem::path& out,
                     const SiteOptions& options, Findings& findings);

}  // namespace vel3::tools
