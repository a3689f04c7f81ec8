/*
 * Compares a manifest with the menu's section table by position, so the first section must be the
 * table's first, and so on. CheckManifest covers the shared positions, then those the manifest
 * lacks, then those beyond the table. Nothing is returned or thrown for a broken rule: the
 * findings are the only result, and checking continues after each fault.
 */
#include <algorithm>
#include <string>

#include "shell/section_table.h"
#include "tools/pack/entry_text.h"
#include "tools/pack/manifest.h"

namespace vel3::tools {
namespace {

std::string MenuOrder() {
  std::string order;
  for (const shell::SectionRow& row : shell::SectionTable) {
    if (!order.empty())
      order += ", ";
    order += row.key;
  }
  return order;
}

void CheckEntryText(const std::string& file, const std::optional<ManifestText>& value,
                    EntryField field, Findings& findings) {
  // A missing value is passed over: the manifest reader has reported it already if it was
  // required.
  if (!value)
    return;
  // One text can have several faults. All are placed at the start of the value, and the loop
  // variable is not const so that each message can be moved out.
  for (TextFault& fault : EntryTextFaults(field, value->text)) {
    findings.add(MakeFinding(fault.severity, file, value->place.line, value->place.column,
                             std::move(fault.message)));
  }
}

// `index` must be valid in both the manifest and the section table; CheckManifest's first loop
// sees to that. A section without a key, or with the wrong one, still has its entries checked
// against the row at its position.
void CheckSection(const IssueManifest& manifest, std::size_t index, Findings& findings) {
  const ManifestSection& section = manifest.sections[index];
  const shell::SectionRow& row = shell::SectionTable[index];
  const std::string number = std::to_string(index + 1);
  if (section.key && section.key->text != row.key) {
    findings.error(manifest.file, section.key->place.line, section.key->place.column,
                   "section " + number + " is \"" + section.key->text + "\" where the menu has \"" +
                       std::string(row.key) + "\" (the sections go in the order " + MenuOrder() +
                       ")");
  }
  // A split entry's parts are counted by the packer, once its source is read.
  if (!SplitsAnEntry(section) && section.entries.size() != static_cast<std::size_t>(row.total)) {
    findings.error(manifest.file, section.place.line, section.place.column,
                   "section " + number + " (\"" + std::string(row.key) + "\") has " +
                       std::to_string(section.entries.size()) + " entries; its list offers " +
                       std::to_string(row.total));
  }
  for (const ManifestEntry& entry : section.entries) {
    CheckEntryText(manifest.file, entry.title, EntryField::kTitle, findings);
    CheckEntryText(manifest.file, entry.author, EntryField::kAuthor, findings);
    CheckEntryText(manifest.file, entry.description, EntryField::kDescription, findings);
  }
}

}  // namespace

// A single entry marked split is enough to suspend the count check for its whole section, whatever
// the other entries say.
bool SplitsAnEntry(const ManifestSection& section) {
  return std::any_of(section.entries.begin(), section.entries.end(),
                     [](const ManifestEntry& entry) { return entry.split; });
}

void CheckManifest(const IssueManifest& manifest, Findings& findings) {
  const std::size_t sections = manifest.sections.size();
  // With a table of seven, a manifest of five sections has 0 to 4 checked here and 5 and 6
  // reported missing by the second loop. One of nine has 0 to 6 checked, and the third loop
  // reports 7 and 8.
  for (std::size_t index = 0; index < sections && index < shell::SectionTable.size(); ++index)
    CheckSection(manifest, index, findings);
  for (std::size_t index = sections; index < shell::SectionTable.size(); ++index) {
    // A missing section has no place in the file, so line and column are 0.
    findings.error(manifest.file, 0, 0,
                   "section " + std::to_string(index + 1) + " (\"" +
                       std::string(shell::SectionTable[index].key) +
                       "\") is missing; the sections go in the order " + MenuOrder());
  }
  for (std::size_t index = shell::SectionTable.size(); index < sections; ++index) {
    const ManifestPlace place = manifest.sections[index].place;
    findings.error(manifest.file, place.line, place.column,
                   "section " + std::to_string(index + 1) + " is beyond the magazine's " +
                       std::to_string(shell::SectionTable.size()) + " sections");
  }
}

}  // namespace vel3::tools
