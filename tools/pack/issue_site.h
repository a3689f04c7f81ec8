#pragma once

// `vel3-pack site`: an issue folder as a static web site. OUT holds
// index.html (the sections and entries, a search box and a link to the
// reader), KEY-N.html per entry (its rows as coloured text, its title, author
// and section, a picture of its first screen and links to its neighbours),
// screens/KEY-N.png, site.css, search.js and search-index.js, and in reader/
// the web reader with the files in issue-files.js, which opens at an
// entry from reader/#KEY/N. Every file loads from relative paths with
// <script>, <link> and <img>, so that the site reads the same from a folder
// on a disk as from a server.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/pack/finding.h"
#include "tools/pack/issue_contents.h"

namespace vel3::tools {

struct SiteOptions {
  // The name, for the pages' titles and headings; without it the
  // name the issue folder's site.toml gives (see issue_title.h).
  std::optional<std::string> title;
  // The web reader's folder (index.html, issue-loader.js, vel3.js, ...),
  // copied into reader/ without any issue it holds; without it the site has
  // no reader and links to none.
  std::optional<std::filesystem::path> reader;
  // Where the site is published, ending with "/" (see SiteLinks); empty when
  // not told.
  std::string address;
};

// Each of `folders` is an issue folder (Vel3.Dat and the content files) or
// an issue's source (issue.toml), which is built first, as vel3-pack build
// builds it. One folder makes the site; several make a shelf (see
// shelf_html.h), each issue's site in the folder its title names, with the
// reader when there is one, and `title` naming the shelf. Writes OUT whole,
// replacing an earlier site (a folder vel3-pack made) and nothing else; OUT
// stays as it was on failure. The entries made are those of every issue.
MadeFolder BuildSite(const std::vector<std::filesystem::path>& folders,
                     const std::filesystem::path& out, const SiteOptions& options,
                     Findings& findings);

}  // namespace vel3::tools
