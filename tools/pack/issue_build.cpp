#include "tools/pack/issue_build.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/section_table.h"
#include "tools/pack/content_source.h"
#include "tools/pack/entry_text.h"
#include "tools/pack/index_file.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/manifest.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

struct PackedEntry {
  std::string_view file_name;
  std::string content;
};

class IssuePacker {
 public:
  IssuePacker(fs::path source_folder, std::string manifest_file, Findings& findings)
      : source_folder_(std::move(source_folder)),
        manifest_file_(std::move(manifest_file)),
        findings_(findings) {}

  // Converts every entry of the manifest's sections; faults go to findings.
  void Pack(const IssueManifest& manifest) {
    const std::size_t sections = std::min(manifest.sections.size(), shell::SectionTable.size());
    for (std::size_t index = 0; index < sections; ++index) {
      const ManifestSection& section = manifest.sections[index];
      IndexSection& packed = index_.emplace_back();
      packed.key = shell::SectionTable[index].key;
      for (std::size_t item = 1; item <= section.entries.size(); ++item)
        PackEntry(section.entries[item - 1], packed, static_cast<int>(item));
    }
  }

  void Write(const fs::path& out_folder) const {
    StagedFolder staged(out_folder);
    for (const PackedEntry& entry : contents_)
      staged.write_file(entry.file_name, entry.content);
    staged.write_file(kIndexName, IndexFileBytes(index_));
    staged.commit();
  }

 private:
  void PackEntry(const ManifestEntry& entry, IndexSection& section, int item) {
    IndexEntry& indexed = section.entries.emplace_back();
    indexed.title = entry.title ? entry.title->text : "";
    indexed.author = entry.author ? entry.author->text : "";
    indexed.description = entry.description ? entry.description->text : "";
    if (!entry.source)
      return;
    const std::optional<std::vector<TextArtRow>> rows = Convert(*entry.source);
    if (!rows)
      return;
    indexed.rows = static_cast<int>(rows->size());
    if (const auto fault = EntryRowsFault(static_cast<long>(rows->size()))) {
      Error(entry.source->place, entry.source->text + ": " + *fault);
      return;
    }
    const std::optional<std::string_view> name = ContentFileNameOf(section.key, item);
    if (!name)
      return;  // an entry beyond the section's count, reported with the count
    contents_.push_back({*name, {}});
    std::string& content = contents_.back().content;
    for (const TextArtRow& row : *rows)
      content.append(row.begin(), row.end());
  }

  std::optional<std::vector<TextArtRow>> Convert(const ManifestText& source) {
    const fs::path path = source_folder_ / source.text;
    if (!ContentKindOf(path) || ContentKindOf(path) == ContentKind::kContentFile) {
      Error(source.place,
            "\"" + source.text + "\" is neither a text-art source (.txt) nor ANSI art (.ans)");
      return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
      Error(source.place, "the source \"" + source.text + "\" does not exist");
      return std::nullopt;
    }
    try {
      return ConvertContentSource(path);
    } catch (const TextArtError& fault) {
      findings_.error(fault.file(), fault.line(), fault.column(), fault.message());
      return std::nullopt;
    }
  }

  void Error(const ManifestPlace& place, std::string message) {
    findings_.error(manifest_file_, place.line, place.column, std::move(message));
  }

  fs::path source_folder_;
  std::string manifest_file_;
  Findings& findings_;
  std::vector<IndexSection> index_;
  std::vector<PackedEntry> contents_;
};

}  // namespace

bool BuildIssue(const fs::path& source_folder, const fs::path& out_folder, Findings& findings) {
  if (const std::optional<std::string> refusal = ReplaceRefusal(out_folder, source_folder, kIndexName)) {
    findings.error(out_folder.string(), 0, 0, *refusal);
    return false;
  }
  const fs::path manifest_file = source_folder / kManifestName;
  const std::optional<IssueManifest> manifest = ReadManifest(manifest_file, findings);
  if (!manifest)
    return false;
  CheckManifest(*manifest, findings);

  IssuePacker packer(source_folder, manifest->file, findings);
  packer.Pack(*manifest);
  if (findings.has_errors())
    return false;
  try {
    packer.Write(out_folder);
  } catch (const std::exception& error) {
    findings.error(out_folder.string(), 0, 0, error.what());
    return false;
  }
  return true;
}

}  // namespace vel3::tools
