/*
 * Turns an issue folder into a list of entries and passes that list to a caller's writer.
 * Gathering starts only once CheckIssue has left no errors, because it dereferences file lookups
 * without testing them. The refusal test then runs before anything is staged, and the writer fills
 * a staged folder that replaces the destination at the end. A reported failure along the way
 * yields an empty MadeFolder, with the reason in findings.
 */
#include "tools/pack/issue_contents.h"

#include <algorithm>
#include <exception>

#include "shell/section_table.h"
#include "tools/pack/entry_sauce.h"
#include "tools/pack/issue_check.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/issue_render.h"
#include "tools/pack/reader_runs.h"

namespace vel3::tools {
namespace {

// The viewer's page: an entry shorter than this still shows that many rows
// of its file.
constexpr std::size_t kPageRows = 16;

}  // namespace

std::string IssueEntry::slug() const {
  return key + "-" + std::to_string(item);
}

std::optional<std::vector<IssueEntry>> ReadIssueEntries(const std::filesystem::path& folder,
                                                        Findings& findings) {
  CheckIssue(folder, findings);
  if (findings.has_errors())
    return std::nullopt;

  std::vector<IssueEntry> entries;
  IssueReaders readers(folder);
  for (std::size_t section = 0; section < shell::SectionTable.size(); ++section) {
    const shell::SectionRow& row = shell::SectionTable[section];
    const ListedSection listed = readers.load_section(row.key, row.total);
    for (int item = 1; item <= row.total; ++item) {
      const ChosenEntry chosen = readers.load_entry(row.key, item);
      IssueEntry& entry = entries.emplace_back();
      entry.key = row.key;
      entry.item = item;
      entry.menu_item = static_cast<int>(section) + 1;
      // Items count from 1 and the tables from 0, so item 3 takes descriptions[2]. An item beyond
      // the table's names would give no value here.
      entry.file_name = *ContentFileNameOf(row.key, item);
      entry.title = chosen.title;
      entry.author = chosen.author;
      entry.description = listed.descriptions[static_cast<std::size_t>(item - 1)];
      entry.rows = ContentFileRows(*FindIssueFile(folder, entry.file_name), findings);
      // The viewer takes the low 8 bits of the stated length.
      entry.stated_rows = static_cast<std::size_t>(chosen.lines & 0xFF);
      // A short entry is padded to a page, but never past the file's end: 5 stated rows of a
      // 40-row file show 16, and of a 12-row file 12. A stated length of 300 becomes 44 first.
      entry.shown_rows = std::min(entry.rows.size(), std::max(entry.stated_rows, kPageRows));
      entry.sauce = ReadEntrySauce(folder, entry.file_name).record;
    }
  }
  return entries;
}

MadeFolder MakeFolderOfIssue(const std::filesystem::path& folder, const std::filesystem::path& out,
                             Findings& findings, const FolderWriter& write) {
  const std::optional<std::vector<IssueEntry>> entries = ReadIssueEntries(folder, findings);
  if (!entries)
    return {};
  // StagedFolder makes no such test itself, and its commit removes the previous folder, so this
  // has to come before WriteStagedFolder.
  if (const std::optional<std::string> refusal = ReplaceRefusal(out, folder)) {
    findings.error(out.string(), 0, 0, *refusal);
    return {};
  }
  if (!WriteStagedFolder(out, findings,
                         [&](const StagedFolder& staged) { write(*entries, staged); }))
    return {};
  return {true, entries->size()};
}

}  // namespace vel3::tools
