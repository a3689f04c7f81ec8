/*
 * Writes each entry of an issue as text, ANSI art or both, and with ANSI art a manifest that lists
 * those files as sources. MakeFolderOfIssue reads the entries and owns the staged folder; the
 * lambda given to it only converts and writes. The slug ties the parts together, since the
 * manifest must name exactly the .ans files that the loop wrote.
 */
#include "tools/pack/issue_export.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "tools/pack/entry_export.h"
#include "tools/pack/issue_contents.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/issue_title.h"
#include "tools/pack/manifest.h"
#include "tools/pack/quoted_string.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

// Starts a section table whenever the key changes, so it relies on entries arriving grouped by
// section. A 40-row file with 30 stated rows gets "rows = 30"; equal counts get no such line.
std::string ManifestOf(const std::optional<std::string>& title,
                       const std::vector<IssueEntry>& entries) {
  std::string text =
      "# Exported by vel3-pack export: `vel3-pack build` packs these sources into the issue "
      "again.\n";
  if (title)
    text += "title = " + QuotedString(*title) + "\n";
  std::string_view section;
  for (const IssueEntry& entry : entries) {
    if (entry.key != section) {
      // This view borrows the entry's key, which stays valid because the vector is not changed
      // during the loop.
      section = entry.key;
      text += "\n[[section]]\nkey = " + QuotedString(entry.key) + "\n";
    }
    text += "\n[[section.entry]]\ntitle = " + QuotedString(entry.title) +
            "\nauthor = " + QuotedString(entry.author) +
            "\ndescription = " + QuotedString(entry.description) +
            "\nsource = " + QuotedString(entry.slug() + ".ans") + "\n";
    // A content file may hold rows past those the index states, which the
    // viewer never shows; the source keeps them, and the index its count.
    if (entry.stated_rows != entry.rows.size())
      text += "rows = " + std::to_string(entry.stated_rows) + "\n";
  }
  return text;
}

}  // namespace

std::string SauceDateToday() {
  std::time_t now = std::time(nullptr);
  // The variable counts seconds since 1970 and is read as UTC, so 86400 gives 19700102 in any time
  // zone. Text without a leading number counts as 0.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
    now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &utc);
  return text;
}

MadeFolder ExportIssue(const fs::path& folder, const fs::path& out, ExportFormats formats,
                       const std::string& date, Findings& findings) {
  return MakeFolderOfIssue(
      folder, out, findings,
      [&](const std::vector<IssueEntry>& entries, const StagedFolder& staged) {
        for (const IssueEntry& entry : entries) {
          if (formats.text)
            staged.write_file(entry.slug() + ".txt", PlainTextOf(entry.rows));
          if (formats.ansi) {
            const AnsiExport art = AnsiArtOf(entry, date);
            const std::string name = entry.slug() + ".ans";
            for (const std::string& lost : art.lost_cells) {
              // The warning names the file under the destination, as the staging folder's name is
              // gone after the commit.
              Finding finding = MakeFinding(Severity::kWarning, (out / name).string(), 0, 0, lost);
              finding.section = entry.key;
              finding.entry = entry.item;
              findings.add(std::move(finding));
            }
            staged.write_file(name, art.bytes);
          }
        }
        // Text files alone get no manifest, because its source lines name .ans files.
        if (formats.ansi)
          staged.write_file(kManifestName, ManifestOf(ReadIssueTitle(folder), entries));
      });
}

}  // namespace vel3::tools
