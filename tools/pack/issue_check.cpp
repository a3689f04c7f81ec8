/*
 * Checks a packed issue by running the section and entry readers over it and comparing their
 * results with the index's own lines and with the content files. CheckIssue locates and reads the
 * index, checks its bytes and splits it into lines; a SectionChecker for each row of the section
 * table then works through that section's entries. The checkers share the readers, the lines, the
 * findings and the summary. Without a readable index the check ends early. The functions at the
 * end turn the summary into printed lines.
 */
#include "tools/pack/issue_check.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "output/shown_text.h"
#include "shell/section_table.h"
#include "tools/pack/content_source.h"
#include "tools/pack/entry_sauce.h"
#include "tools/pack/entry_text.h"
#include "tools/pack/index_bytes_check.h"
#include "tools/pack/index_file.h"
#include "tools/pack/index_lines.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/reader_runs.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

// Gives a view without copying, so the string must outlive the span.
std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Checks one section. Most members refer to objects that CheckIssue owns, so a checker must not
// outlive that call.
class SectionChecker {
 public:
  SectionChecker(const fs::path& folder, IssueReaders& readers, const std::string& index_file,
                 const std::vector<std::string>& index_lines, const shell::SectionRow& row,
                 Findings& findings, CheckSummary& summary)
      : folder_(folder),
        readers_(readers),
        index_file_(index_file),
        index_lines_(index_lines),
        key_(row.key),
        total_(row.total),
        findings_(findings),
        summary_(summary) {}

  void check() {
    const ListedSection listed = readers_.load_section(key_, total_);
    if (!listed.failure.empty()) {
      report(Severity::kError, index_file_, 0, 0,
             "LoadSection stops the magazine: " + listed.failure);
    } else if (listed.read < total_) {
      report(Severity::kError, index_file_, 0, 0,
             "the list offers " + std::to_string(total_) + " entries but LoadSection reads " +
                 std::to_string(listed.read) +
                 "; the others show what an earlier section left (a missing key line, too few "
                 "entries, or an author line \"EOS\" or \"EOF\")");
    }
    // Runs over all the entries the table offers, even when load_section failed or read fewer, so
    // each entry still gets its own findings.
    for (int item = 1; item <= total_; ++item)
      check_entry(listed, item);
  }

 private:
  void check_entry(const ListedSection& listed, int item) {
    // Added before any test, so that the summary also counts entries that cannot be read. The
    // steps below reach it through back(), which holds as long as nothing else is added meanwhile;
    // "read" stays false until load_entry succeeds.
    summary_.entries.push_back({key_, item, false, {}, {}, 0, std::nullopt});
    check_sauce(item);
    const std::optional<IndexEntryLines> lines = FindEntryLines(index_lines_, key_, item);
    if (!lines) {
      report(Severity::kError, index_file_, 0, item,
             "the index has no such entry: no key line, or fewer entry marker lines behind it");
      // The 0 skips the comparison with the index's length, while the file itself is still tested.
      check_content_file(item, 0);
      return;
    }
    check_text(EntryField::kTitle, lines->title, lines->title_line, item);
    check_text(EntryField::kAuthor, lines->author, lines->title_line + 1, item);
    check_text(EntryField::kDescription, lines->description, lines->title_line + 2, item);
    // Items count from 1 and the list from 0, and the list is consulted only as far as it was
    // read. The file's description is cut to 78 characters first; otherwise a long one would be
    // taken for another entry's.
    if (item <= listed.read &&
        listed.descriptions[item - 1] != lines->description.substr(0, kDescriptionCharacters)) {
      report(Severity::kError, index_file_, lines->title_line + 2, item,
             "the list shows the description \"" + listed.descriptions[item - 1] +
                 "\" of another entry");
    }

    const ChosenEntry chosen = readers_.load_entry(key_, item);
    if (chosen.failure.empty()) {
      // The summary takes the title, author and length that load_entry returned, not the
      // untruncated lines of the file.
      CheckedEntry& checked = summary_.entries.back();
      checked.read = true;
      checked.title = chosen.title;
      checked.author = chosen.author;
      checked.rows = chosen.lines;
    }
    if (!chosen.failure.empty()) {
      report(Severity::kError, index_file_, lines->title_line + 3, item,
             "LoadEntry stops the magazine: " + chosen.failure);
      check_content_file(item, 0);
      return;
    }
    if (const auto fault = EntryRowsFault(chosen.lines))
      report(Severity::kError, index_file_, lines->title_line + 3, item, *fault);
    // Compares two reader results, so the title needs no cutting here, unlike the description
    // above.
    if (item <= listed.read && listed.titles[item - 1] != chosen.title) {
      report(Severity::kError, index_file_, lines->title_line, item,
             "the list shows the title \"" + listed.titles[item - 1] + "\" but LoadEntry opens \"" +
                 chosen.title + "\"");
    }
    check_content_file(item, chosen.lines);
  }

  // The SAUCE record kept beside the content file, which only the tools read.
  void check_sauce(int item) {
    // Dereferenced without a test, which relies on ContentFileNameOf having a name for every item
    // from 1 to the section's total; a larger total in the table needs more names there.
    const std::string_view name = *ContentFileNameOf(key_, item);
    EntrySauce sauce = ReadEntrySauce(folder_, name);
    if (!sauce.fault.empty()) {
      report(Severity::kWarning, (folder_ / SauceFileNameOf(name)).string(), 0, item,
             sauce.fault + "; export writes a record of its own");
    }
    // After a fault the record is empty, so the entry is listed without SAUCE lines.
    summary_.entries.back().sauce = std::move(sauce.record);
  }

  void check_text(EntryField field, const std::string& text, int line, int item) {
    for (TextFault& fault : EntryTextFaults(field, text))
      report(fault.severity, index_file_, line, item, std::move(fault.message));
  }

  // `stated_rows` is 0 when the index gives no usable length.
  void check_content_file(int item, int stated_rows) {
    const std::string_view name = *ContentFileNameOf(key_, item);
    const std::string shown = (folder_ / name).string();
    const std::optional<fs::path> path = FindIssueFile(folder_, name);
    if (!path) {
      report(Severity::kError, shown, 0, item,
             "the content file is missing; the viewer shows an empty page");
      return;
    }
    const output::BoundedRead read = ReadIssueFile(*path, kMostContentFileBytes);
    if (!read.bytes) {
      report(
          Severity::kError, path->string(), 0, item,
          "the content file cannot be read (" + read.fault + "); the viewer shows an empty page");
      return;
    }
    const std::size_t size = read.bytes->size();
    // Counts whole rows only: a file of two rows and a few bytes gives 2, and the remainder is
    // reported on its own just below. The method does not return there, so the same file can also
    // get the findings that follow.
    const std::size_t rows = size / kRowBytes;
    if (size % kRowBytes != 0) {
      report(Severity::kError, path->string(), 0, item,
             "its " + std::to_string(size) + " bytes are not a whole number of " +
                 std::to_string(kRowBytes) +
                 "-byte rows; the viewer stops with I/O error 100 at the partial row");
    }
    if (const long blinking = BlinkingCells(AsBytes(*read.bytes)); blinking > 0) {
      report(Severity::kWarning, path->string(), 0, item,
             Counted(blinking, "cell blinks", "cells blink") +
                 " in the reader (attribute bit 7: blinking text, or a bright background of "
                 "iCE colours)");
    }
    // The order of the branches picks the message. An empty file gets "0 rows, fewer than" when
    // the index states a length, and the second message when it does not. Surplus rows are only a
    // warning.
    if (stated_rows > 0 && rows < static_cast<std::size_t>(stated_rows)) {
      report(Severity::kError, path->string(), 0, item,
             "it holds " + std::to_string(rows) + " rows, fewer than the " +
                 std::to_string(stated_rows) + " the index states");
    } else if (rows == 0) {
      report(Severity::kError, path->string(), 0, item,
             "it holds no whole row; the viewer stops with I/O error 100");
    } else if (stated_rows > 0 && rows > static_cast<std::size_t>(stated_rows)) {
      report(Severity::kWarning, path->string(), 0, item,
             "it holds " + std::to_string(rows) + " rows, more than the " +
                 std::to_string(stated_rows) +
                 " the index states; the viewer never scrolls to them");
    }
  }

  // An item of 0 makes the finding about the section as a whole, and a line of 0 leaves out the
  // place; FormatFinding omits both. The column is always 0.
  void report(Severity severity, const std::string& file, int line, int item, std::string message) {
    Finding finding = MakeFinding(severity, file, line, 0, std::move(message));
    finding.section = key_;
    finding.entry = item;
    findings_.add(std::move(finding));
  }

  const fs::path& folder_;
  IssueReaders& readers_;
  const std::string& index_file_;
  const std::vector<std::string>& index_lines_;
  std::string key_;
  int total_;
  Findings& findings_;
  CheckSummary& summary_;
};

}  // namespace

CheckSummary CheckIssue(const fs::path& folder, Findings& findings) {
  CheckSummary summary;
  fs::path index_path;
  const machine::DosError found = ResolveIssueFile(folder, kIndexName, index_path);
  if (found != machine::DosError::kNone) {
    // The number of the DOS error is also the runtime error number that both messages quote.
    const std::string error = std::to_string(static_cast<int>(found));
    findings.error((folder / kIndexName).string(), 0, 0,
                   found == machine::DosError::kFileNotFound
                       ? "there is no index; opening a section stops the magazine with runtime "
                         "error " +
                             error
                       : "the index leads out of the issue folder; opening a section stops the "
                         "magazine with runtime error " +
                             error);
    // Nothing has been counted yet, so the summary line reads "checked 0 entries in 0 sections"
    // before the finding counts.
    return summary;
  }
  const std::string index_file = index_path.string();
  const output::BoundedRead read = ReadIssueFile(index_path, kMostIndexBytes);
  if (!read.bytes) {
    findings.error(index_file, 0, 0, "the index cannot be read: " + read.fault);
    return summary;
  }
  const std::string& bytes = *read.bytes;
  // Faults in the bytes do not end the check; the lines are still split and the sections still
  // read.
  CheckIndexBytes(bytes, index_file, findings);
  const std::vector<std::string> lines = ReaderLines(bytes);
  // One object serves all sections in the table's order; the finding about a list read short
  // speaks of what an earlier section left.
  IssueReaders readers(folder);
  for (const shell::SectionRow& row : shell::SectionTable) {
    SectionChecker(folder, readers, index_file, lines, row, findings, summary).check();
    ++summary.sections;
  }
  return summary;
}

std::string CheckSummaryLine(const CheckSummary& summary, const Findings& findings) {
  return "checked " + Counted(static_cast<long>(summary.entries.size()), "entry", "entries") +
         " in " + Counted(summary.sections, "section", "sections") + ": " + FindingCounts(findings);
}

std::string CheckedEntryLine(const CheckedEntry& entry) {
  std::string line = entry.key + " " + std::to_string(entry.item) + "  " +
                     std::string(ContentFileNameOf(entry.key, entry.item).value_or("")) + "  ";
  // Title, author and rows were not filled in for such an entry, so the line ends before them.
  if (!entry.read)
    return line + "(LoadEntry stops the magazine)";
  return output::ShownText(line + "\"" + entry.title + "\" by " + entry.author + ", " +
                           Counted(entry.rows, "row", "rows"));
}

std::vector<std::string> CheckedEntrySauceLines(const CheckedEntry& entry) {
  if (!entry.sauce)
    return {};
  std::vector<std::string> lines = SauceLines(*entry.sauce, "    ");
  // UnicodeOf passes codes below 80h through unchanged, control codes among them, so each line is
  // made printable here.
  for (std::string& line : lines)
    line = output::ShownText(line);
  return lines;
}

}  // namespace vel3::tools
