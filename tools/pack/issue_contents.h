#pragma once

// Every entry of an issue folder as the reader shows it, for the commands
// that turn an issue into something else (a web site, text and ANSI files):
// its place in the menu and the list, the title, author and description the
// magazine's own index readers take from the index, and the rows of its
// content file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/importers/sauce.h"
#include "tools/pack/finding.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {

struct IssueEntry {
  // The section key and the entry's number in its list (from 1).
  std::string key;
  int item = 0;
  // 1-based number of the section in the menu.
  int menu_item = 0;
  // The content file's name as the reader's table gives it.
  std::string file_name;
  // As the list and the viewer show them (CP437 bytes).
  std::string title;
  std::string author;
  std::string description;
  // Every whole row of the content file.
  std::vector<TextArtRow> rows;
  // The rows the index states, as the viewer takes them (the low 8 bits).
  std::size_t stated_rows = 0;
  // How many of those the viewer can bring onto the screen: the rows the
  // index states (at most 255), and all of a page for a shorter entry.
  std::size_t shown_rows = 0;
  // The SAUCE record of its source, when the issue keeps one.
  std::optional<SauceRecord> sauce;

  // "arti-4": the entry's name in the files made of it.
  std::string slug() const;
};

// The entries in menu and list order. The folder is checked first, as
// `vel3-pack check` checks it; with errors there nothing is returned and the
// findings say why. Warnings are kept in findings.
std::optional<std::vector<IssueEntry>> ReadIssueEntries(const std::filesystem::path& folder,
                                                        Findings& findings);

class StagedFolder;

struct MadeFolder {
  bool written = false;
  std::size_t entries = 0;
};

// Reads the entries of the issue `folder` and has `write` put what is made of
// them into a folder that replaces OUT whole once it is complete. OUT is
// replaced only when ReplaceRefusal allows it (absent, empty or made by
// vel3-pack), and stays as it was on failure; `write` throws
// std::exception to fail, with a message that names the file.
using FolderWriter =
    std::function<void(const std::vector<IssueEntry>& entries, const StagedFolder& staged)>;
MadeFolder MakeFolderOfIssue(const std::filesystem::path& folder, const std::filesystem::path& out,
                             Findings& findings, const FolderWriter& write);

}  // namespace vel3::tools
