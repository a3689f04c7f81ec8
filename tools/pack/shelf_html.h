#pragma once

// The pages of a shelf, the web site of several issues: each issue's own site
// in a folder of its own, and above them the shelf's contents page (the
// issues, the authors and groups, one search across all), a page per author
// and per group across the issues, and catalogue.json, which lists the
// issues, their entries, credits and files for other tools.

#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/issue_contents.h"

namespace vel3::tools {

struct ShelfIssue {
  std::string title;  // UTF-8
  // The folder of the shelf that holds its site ("velmora-3").
  std::string folder;
  std::vector<IssueEntry> entries;
  bool reader = false;
};

// A name as a file name: its ASCII letters and digits in lower case, every
// other run of characters one "-"; "issue" when nothing is left.
std::string NameSlug(std::string_view name);

// The issues' folders, one per issue, from their titles: "velmora-3", and
// "velmora-3-2" for a second issue of the same name.
std::vector<std::string> IssueFolders(const std::vector<std::string>& titles);

// Everyone who made an entry (authors, or groups from the SAUCE records), each
// with the page of theirs and their entries, in the order first met.
struct CreditedEntry {
  const ShelfIssue* issue = nullptr;
  const IssueEntry* entry = nullptr;
};
struct Credited {
  std::string name;  // UTF-8
  std::string page;  // "authors/lumenhask.html"
  std::vector<CreditedEntry> entries;
};
enum class Credit { kAuthor, kGroup };
std::vector<Credited> CreditedOf(const std::vector<ShelfIssue>& issues, Credit credit);

std::string ShelfIndexPage(std::string_view shelf_title, const std::vector<ShelfIssue>& issues,
                           const std::vector<Credited>& authors,
                           const std::vector<Credited>& groups);

// The page of one author or group: their entries across the issues.
std::string CreditedPage(std::string_view shelf_title, const Credited& credited, Credit credit);

std::string Catalogue(std::string_view shelf_title, const std::vector<ShelfIssue>& issues,
                      const std::vector<Credited>& authors, const std::vector<Credited>& groups);

}  // namespace vel3::tools
