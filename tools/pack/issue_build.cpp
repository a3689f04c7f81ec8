/*
 * Turns a manifest and the sources it names into an issue's index, content files and SAUCE
 * records. BuildIssue and CheckIssueSource share PackSource, which reads and checks the manifest
 * and has one IssuePacker convert its sections in memory. Faults go to the shared findings while
 * packing carries on, so one run can report many of them. BuildIssue writes the result to disk
 * only when the findings hold no error; CheckIssueSource writes nothing and adds the compatibility
 * warnings instead.
 */
#include "tools/pack/issue_build.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/section_table.h"
#include "tools/pack/compat_check.h"
#include "tools/pack/content_source.h"
#include "tools/pack/entry_sauce.h"
#include "tools/pack/entry_text.h"
#include "tools/pack/index_file.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/issue_title.h"
#include "tools/pack/manifest.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

// Why the source named `name` in the manifest may not be read, if it may not:
// as the reader's DOS keeps to the issue folder, a source stays inside the
// source folder, by its name and by where its links lead.
std::optional<std::string> OutsideSourceFolder(const fs::path& folder, const std::string& name) {
  const fs::path relative(name);
  // Joining a folder with an absolute path gives the absolute path alone, so this case is settled
  // before the join below.
  if (relative.has_root_path())
    return "the source \"" + name + "\" is an absolute path; name it from the manifest's folder";
  // A ".." is refused wherever it stands, even in "art/../a.ans", which would end up inside the
  // folder again.
  for (const fs::path& part : relative) {
    if (part == "..")
      return "the source \"" + name + "\" leads out of the manifest's folder (\"..\")";
  }
  std::error_code error;
  // Follows the links of the part of the path that exists. A source that is missing altogether
  // therefore passes here, and convert reports it as missing afterwards.
  const fs::path resolved = fs::weakly_canonical(folder / relative, error);
  if (error == std::errc::too_many_symbolic_link_levels)
    return "the source \"" + name + "\" is a loop of links that leads to no file";
  if (error)
    return "the source \"" + name + "\" cannot be followed: " + error.message();
  const fs::path root = fs::weakly_canonical(folder, error);
  // lexically_relative compares names without looking at the disk, so both paths must have had
  // their links resolved first. With root /a/issue, a source that resolves to /a/other/x.ans gives
  // ../other/x.ans, and the leading ".." shows that it lies outside.
  const fs::path inside = resolved.lexically_relative(root);
  if (error || inside.empty() || *inside.begin() == "..")
    return "the source \"" + name + "\" is a link that leads out of the manifest's folder";
  return std::nullopt;
}

struct PackedEntry {
  // A view, so the name that ContentFileNameOf returns must outlive the packer; a KeptRecord owns
  // its name because SauceFileNameOf builds a new string.
  std::string_view file_name;
  std::string content;
};

// The SAUCE record of an entry's source, kept beside its content file.
struct KeptRecord {
  std::string file_name;
  std::string bytes;
};

// The title of part `part` of `parts` of an entry split into several.
std::string PartTitle(const std::string& title, std::size_t part, std::size_t parts) {
  return title + " (" + std::to_string(part) + "/" + std::to_string(parts) + ")";
}

// Holds the whole issue in memory between conversion and writing. Call pack once, then write or
// summary, which change nothing. The findings are held by reference and must outlive the packer.
// After an error the index may hold entries without a content file, so findings must be free of
// errors before write is called.
class IssuePacker {
 public:
  IssuePacker(fs::path source_folder, std::string manifest_file, Findings& findings)
      : source_folder_(std::move(source_folder)),
        manifest_file_(std::move(manifest_file)),
        findings_(findings) {}

  // Converts every entry of the manifest's sections; faults go to findings.
  void pack(const IssueManifest& manifest) {
    title_ = manifest.title;
    // Sections are matched with the table by position, not by key. The smaller count keeps both
    // lookups in range when the manifest has too many sections or too few.
    const std::size_t sections = std::min(manifest.sections.size(), shell::SectionTable.size());
    for (std::size_t index = 0; index < sections; ++index) {
      const ManifestSection& section = manifest.sections[index];
      const shell::SectionRow& row = shell::SectionTable[index];
      // The reference stays valid while this section is filled, because index_ does not grow again
      // until the next round.
      IndexSection& packed = index_.emplace_back();
      packed.key = row.key;
      for (const ManifestEntry& entry : section.entries)
        pack_entry(entry, packed);
      // Without split entries the manifest's own count has been checked.
      if (SplitsAnEntry(section) && packed.entries.size() != static_cast<std::size_t>(row.total)) {
        error(section.place, "section " + std::to_string(index + 1) + " (\"" +
                                 std::string(row.key) + "\") has " +
                                 std::to_string(packed.entries.size()) +
                                 " entries once its long sources are split; its list offers " +
                                 std::to_string(row.total));
      }
    }
  }

  // Puts down what pack has gathered and decides nothing itself; an issue without a title gets no
  // title file.
  void write(const StagedFolder& staged) const {
    for (const PackedEntry& entry : contents_)
      staged.write_file(entry.file_name, entry.content);
    for (const KeptRecord& record : records_)
      staged.write_file(record.file_name, record.bytes);
    staged.write_file(kIndexName, IndexFileBytes(index_));
    if (title_)
      staged.write_file(kIssueTitleFileName, IssueTitleFile(title_->text));
  }

  BuildSummary summary() const {
    BuildSummary summary;
    summary.sections = static_cast<int>(index_.size());
    // The index is built once more just to be measured. The SAUCE records and the title file are
    // not part of the byte count.
    summary.bytes = static_cast<long>(IndexFileBytes(index_).size());
    for (const IndexSection& section : index_)
      summary.entries += static_cast<int>(section.entries.size());
    for (const PackedEntry& entry : contents_) {
      // Counts the rows stored, not those the index states: a source of 25 rows whose manifest
      // says "rows" is 20 still adds 25.
      summary.rows += static_cast<long>(entry.content.size() / kRowBytes);
      summary.bytes += static_cast<long>(entry.content.size());
    }
    return summary;
  }

 private:
  // Adds one index entry, or one for each part of a split source. An entry is added even after a
  // fault, because the entry's position in the section gives its item number and so its content
  // file's name; skipping one would shift all that follow.
  void pack_entry(const ManifestEntry& entry, IndexSection& section) {
    const std::optional<ContentSource> source = entry.source ? convert(entry) : std::nullopt;
    const std::string title = credit(entry, entry.title, source, EntryField::kTitle);
    const std::string author = credit(entry, entry.author, source, EntryField::kAuthor);
    const std::string description = entry.description ? entry.description->text : "";
    if (!source) {
      section.entries.push_back({title, author, description, 0});
      return;
    }
    const long rows = static_cast<long>(source->rows.size());
    // As many entries of at most 255 rows as it takes.
    const long parts_needed = std::max(1L, (rows + kMostEntryRows - 1) / kMostEntryRows);
    // For the division above, 600 rows give (600 + 254) / 255 = 3 parts. An empty source gives 0,
    // raised to 1, so that it reaches the EntryRowsFault test instead of passing through as no
    // entry at all.
    std::size_t parts = 1;
    // For a source of up to 255 rows "split" changes nothing, and the length rule below still
    // applies.
    if (parts_needed > 1 && entry.split) {
      parts = static_cast<std::size_t>(parts_needed);
    } else if (const auto fault = EntryRowsFault(rows)) {
      error(entry.source->place,
            entry.source->text + ": " + *fault +
                (parts_needed > 1 ? "; split = true in the manifest makes it " +
                                        std::to_string(parts_needed) + " consecutive entries"
                                  : ""));
      section.entries.push_back({title, author, description, static_cast<int>(rows)});
      return;
    }
    const std::optional<long> stated = stated_rows(entry, rows, parts);
    for (std::size_t part = 1; part <= parts; ++part) {
      // With 600 rows, part 2 covers rows 255 up to but not including 510, and part 3 runs from
      // 510 to 600, cut short by the min, which leaves it 90 rows.
      const std::size_t first = (part - 1) * kMostEntryRows;
      const std::size_t last = std::min(source->rows.size(), first + kMostEntryRows);
      IndexEntry& indexed = section.entries.emplace_back();
      indexed.title = parts == 1 ? title : PartTitle(title, part, parts);
      indexed.author = author;
      indexed.description = description;
      // A stated count exists only for an entry in one part, so it cannot be repeated over
      // several. It changes the index alone: the content file still receives all rows.
      indexed.rows = static_cast<int>(stated.value_or(static_cast<long>(last - first)));
      // Taken after the entry was added, so item numbers start at 1, as ContentFileNameOf and the
      // findings count them.
      const int item = static_cast<int>(section.entries.size());
      // The suffix can make a good title too long: 25 characters and " (1/3)" come to 31, one more
      // than the 30 a title may have.
      if (parts > 1)
        check_made_text(EntryField::kTitle, indexed.title, "", entry.source->place);
      // What the import says is about the whole source: once, at its first part.
      if (part == 1) {
        for (const std::string& warning : source->warnings)
          warn(section.key, item, entry.source->place, entry.source->text + ": " + warning);
      }
      const std::optional<std::string_view> name = ContentFileNameOf(section.key, item);
      if (!name)
        continue;  // an entry beyond the section's count, reported with the count
      std::string& content = contents_.emplace_back(PackedEntry{*name, {}}).content;
      for (std::size_t row = first; row < last; ++row)
        content.append(source->rows[row].begin(), source->rows[row].end());
      // The record describes the whole source, which a split entry is not.
      if (parts == 1 && source->sauce)
        records_.push_back({SauceFileNameOf(*name), source->sauce->bytes});
    }
  }

  // The rows the manifest has the index state, when it gives them and they
  // are no more than the source's `rows`; nullopt (with the error reported
  // when they were given) for all of them.
  std::optional<long> stated_rows(const ManifestEntry& entry, long rows, std::size_t parts) {
    if (!entry.rows)
      return std::nullopt;
    const ManifestNumber& given = *entry.rows;
    // A single number does not say how the parts would share it, so it is refused for split
    // entries whatever its value.
    if (parts > 1) {
      error(given.place, "\"rows\" cannot be given for an entry that is split into " +
                             std::to_string(parts) + " parts");
    } else if (given.value < 1 || given.value > rows) {
      error(given.place, "\"rows\" is " + std::to_string(given.value) + "; " + entry.source->text +
                             " has " + Counted(rows, "row", "rows") +
                             ", and the index states from 1 to that many");
    } else {
      return static_cast<long>(given.value);
    }
    // Refused values end here as well. The caller then uses the full length, so packing goes on
    // and later faults are still found.
    return std::nullopt;
  }

  // The manifest's title or author, or else the SAUCE record's.
  std::string credit(const ManifestEntry& entry, const std::optional<ManifestText>& given,
                     const std::optional<ContentSource>& source, EntryField field) {
    // The manifest's text wins over the record's and is returned without a check here;
    // check_made_text is for text that comes from elsewhere.
    if (given)
      return given->text;
    // One branch is a temporary, so the whole expression yields a temporary copy, which this const
    // reference keeps alive to the end of the method.
    const std::string& from_record = !source                       ? std::string()
                                     : field == EntryField::kTitle ? source->title
                                                                   : source->author;
    const std::string name = FieldName(field);
    if (from_record.empty()) {
      // When the entry names a source but none was converted, convert has already reported why,
      // and a missing title or author would only be a consequence of that fault.
      if (source || !entry.source) {
        error(entry.place,
              "[[section.entry]] has no \"" + name + "\"" +
                  (source ? ", and its source has no SAUCE record that gives one" : ""));
      }
      return "";
    }
    check_made_text(field, from_record, " from the SAUCE record of " + entry.source->text,
                    entry.source->place);
    return from_record;
  }

  // The rules of entry text, for text the manifest does not hold as it is.
  void check_made_text(EntryField field, const std::string& text, const std::string& origin,
                       const ManifestPlace& place) {
    // Keeps the severity of each fault, so a text that merely earns a warning does not stop the
    // build.
    for (TextFault& fault : EntryTextFaults(field, text)) {
      findings_.add(MakeFinding(
          fault.severity, manifest_file_, place.line, place.column,
          std::string(FieldName(field)) + " \"" + text + "\"" + origin + ": " + fault.message));
    }
  }

  // Returns nullopt after reporting a single error; the tests run from the name to the file, and
  // the first that fails ends the method.
  std::optional<ContentSource> convert(const ManifestEntry& entry) {
    const ManifestText& source = *entry.source;
    const fs::path path = source_folder_ / source.text;
    if (!ArtFormatOf(path)) {
      error(source.place, "\"" + source.text +
                              "\" is neither text art (.txt), ANSI art (.ans), XBin (.xb) nor "
                              "binary text (.bin)");
      return std::nullopt;
    }
    // Stands before the existence test and the conversion, so a source that breaks the folder rule
    // is not opened.
    if (const std::optional<std::string> outside =
            OutsideSourceFolder(source_folder_, source.text)) {
      error(source.place, *outside);
      return std::nullopt;
    }
    std::error_code lookup;
    // With an error code, exists returns false instead of throwing when the lookup itself fails.
    if (!fs::exists(path, lookup)) {
      error(source.place, "the source \"" + source.text + "\" does not exist");
      return std::nullopt;
    }
    try {
      // Refusing is the default for both options; the entry's crop and approximate settings lift
      // them independently of each other.
      return ConvertContentSource(
          path, {.wide = entry.crop ? WideArt::kCrop : WideArt::kRefuse,
                 .own = entry.approximate ? OwnLook::kApproximate : OwnLook::kRefuse});
    } catch (const TextArtError& fault) {
      // Reported at the fault's own file, line and column, unlike the other errors of this class,
      // which point into the manifest.
      findings_.error(fault.file(), fault.line(), fault.column(), fault.message());
      return std::nullopt;
    }
  }

  void error(const ManifestPlace& place, std::string message) {
    findings_.error(manifest_file_, place.line, place.column, std::move(message));
  }

  void warn(const std::string& key, int item, const ManifestPlace& place, std::string message) {
    Finding finding = MakeFinding(Severity::kWarning, manifest_file_, place.line, place.column,
                                  std::move(message));
    finding.section = key;
    finding.entry = item;
    findings_.add(std::move(finding));
  }

  fs::path source_folder_;
  std::string manifest_file_;
  Findings& findings_;
  std::vector<IndexSection> index_;
  std::vector<PackedEntry> contents_;
  std::vector<KeptRecord> records_;
  // The issue's name, which the index does not hold.
  std::optional<ManifestText> title_;
};

}  // namespace

std::string SummaryLine(const BuildSummary& summary) {
  return "packed " + Counted(summary.entries, "entry", "entries") + " in " +
         Counted(summary.sections, "section", "sections") + ": " +
         Counted(summary.rows, "row", "rows") + ", " + Counted(summary.bytes, "byte", "bytes");
}

namespace {

// Reads the manifest and converts every source; nullopt when the manifest
// cannot be read. Whether the packing succeeded is for findings to say.
std::optional<IssuePacker> PackSource(const fs::path& source_folder, Findings& findings) {
  const fs::path manifest_file = source_folder / kManifestName;
  const std::optional<IssueManifest> manifest = ReadManifest(manifest_file, findings);
  if (!manifest)
    return std::nullopt;
  // The result is left to findings: packing follows even when the manifest has errors, so that
  // faults in the sources show up in the same run.
  CheckManifest(*manifest, findings);
  std::optional<IssuePacker> packer(std::in_place, source_folder, manifest->file, findings);
  packer->pack(*manifest);
  return packer;
}

}  // namespace

bool BuildIssue(const fs::path& source_folder, const fs::path& out_folder, Findings& findings,
                BuildSummary* summary) {
  // Asked before anything is read, so a target that must not be replaced ends the build without
  // converting any source.
  if (const std::optional<std::string> refusal = ReplaceRefusal(out_folder, source_folder)) {
    findings.error(out_folder.string(), 0, 0, *refusal);
    return false;
  }
  const std::optional<IssuePacker> packer = PackSource(source_folder, findings);
  // Looks at everything in findings, including errors that were there before the call, so a caller
  // that reuses an object with old errors gets no build.
  if (!packer || findings.has_errors())
    return false;
  if (!WriteStagedFolder(out_folder, findings,
                         [&](const StagedFolder& staged) { packer->write(staged); }))
    return false;
  if (summary)
    *summary = packer->summary();
  return true;
}

bool IsIssueSource(const fs::path& folder) {
  std::error_code error;
  // A folder with both files counts as a packed issue, not as a source. The error code makes a
  // failed lookup answer false rather than throw.
  return fs::is_regular_file(folder / kManifestName, error) && !FindIssueFile(folder, kIndexName);
}

BuildSummary CheckIssueSource(const fs::path& source_folder, Findings& findings) {
  const std::optional<IssuePacker> packer = PackSource(source_folder, findings);
  // A source the build cannot read has been reported already.
  Findings compat;
  for (const fs::path& source : CompatSources({source_folder}, compat))
    AddCompatFindings(source, compat);
  // Errors from the separate list are dropped here, so a source that both passes fail to read is
  // not reported twice.
  for (const Finding& finding : compat.list()) {
    if (finding.severity == Severity::kWarning)
      findings.add(finding);
  }
  // All counts are 0 when the manifest could not be read; otherwise they cover what was packed,
  // even if findings hold errors.
  return packer ? packer->summary() : BuildSummary{};
}

std::string SourceCheckSummaryLine(const BuildSummary& summary, const Findings& findings) {
  return "checked the source of " + Counted(summary.entries, "entry", "entries") + " in " +
         Counted(summary.sections, "section", "sections") + ": " + FindingCounts(findings);
}

}  // namespace vel3::tools
