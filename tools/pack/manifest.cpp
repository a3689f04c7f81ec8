/*
 * Turns the TOML text of a manifest into plain structures that keep the place of each value.
 * ReadManifest reads the file within its size bound, parses it and hands the root table to a
 * ManifestReader, which goes down from the issue to its sections and their entries. Faults in
 * single values are recorded in the shared Findings and reading goes on, so one run reports as
 * many of them as it can. Only a file that cannot be read or parsed gives no manifest at all.
 */
#include "tools/pack/manifest.h"

#include <toml++/toml.h>
#include <initializer_list>

#include "output/bounded_file.h"

namespace vel3::tools {
namespace {

ManifestPlace PlaceOf(const toml::source_region& region) {
  return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

class ManifestReader {
 public:
  ManifestReader(std::string file, Findings& findings)
      : file_(std::move(file)), findings_(findings) {}

  IssueManifest read(const toml::table& root) {
    IssueManifest manifest{.file = file_, .title = {}, .sections = {}};
    check_keys(root, {"title", "section"});
    // A missing title is no fault. A mistyped one is an error and leaves the manifest's title
    // empty, like a missing one.
    if (const toml::node* title = root.get("title"); title && !title->is_string())
      error(title->source(), "the issue's title must be a string");
    else if (title)
      manifest.title = ManifestText{title->as_string()->get(), PlaceOf(title->source())};

    const toml::node* sections = root.get("section");
    if (!sections) {
      findings_.error(file_, 0, 0, "the manifest has no [[section]] tables");
      return manifest;
    }
    const toml::array* tables = sections->as_array();
    if (!tables || !tables->is_array_of_tables()) {
      error(sections->source(), "\"section\" must be an array of tables: [[section]]");
      return manifest;
    }
    // as_table() gives null for any other kind of node; the is_array_of_tables test above is what
    // makes this dereference valid.
    for (const toml::node& section : *tables)
      manifest.sections.push_back(read_section(*section.as_table()));
    return manifest;
  }

 private:
  ManifestSection read_section(const toml::table& table) {
    ManifestSection section{.place = PlaceOf(table.source()), .key = {}, .entries = {}};
    check_keys(table, {"key", "entry"});
    section.key = text(table, "key", "[[section]]");
    const toml::node* entries = table.get("entry");
    // No finding is recorded here for a section without entries; it is returned with an empty
    // list.
    if (!entries)
      return section;
    const toml::array* tables = entries->as_array();
    if (!tables || !tables->is_array_of_tables()) {
      error(entries->source(), "\"entry\" must be an array of tables: [[section.entry]]");
      return section;
    }
    for (const toml::node& entry : *tables)
      section.entries.push_back(read_entry(*entry.as_table()));
    return section;
  }

  ManifestEntry read_entry(const toml::table& table) {
    check_keys(table, {"title", "author", "description", "source", "crop", "split", "approximate",
                       "rows"});
    const char* const where = "[[section.entry]]";
    return ManifestEntry{
        .place = PlaceOf(table.source()),
        .title = optional_text(table, "title"),
        .author = optional_text(table, "author"),
        .description = text(table, "description", where),
        .source = text(table, "source", where),
        .crop = flag(table, "crop"),
        .split = flag(table, "split"),
        .approximate = flag(table, "approximate"),
        .rows = optional_number(table, "rows"),
    };
  }

  std::optional<ManifestNumber> optional_number(const toml::table& table, const char* key) {
    const toml::node* value = table.get(key);
    if (!value)
      return std::nullopt;
    if (!value->is_integer()) {
      error(value->source(), std::string("\"") + key + "\" must be a whole number");
      return std::nullopt;
    }
    return ManifestNumber{value->as_integer()->get(), PlaceOf(value->source())};
  }

  std::optional<ManifestText> optional_text(const toml::table& table, const char* key) {
    if (!table.get(key))
      return std::nullopt;
    // The key is known to be present, so text can only complain of a wrong type and the empty
    // `where` never reaches a message.
    return text(table, key, "");
  }

  // false when it is left out.
  bool flag(const toml::table& table, const char* key) {
    const toml::node* value = table.get(key);
    if (!value)
      return false;
    if (!value->is_boolean()) {
      error(value->source(), std::string("\"") + key + "\" must be true or false");
      // A mistyped flag reads as false like a missing one, but with an error recorded.
      return false;
    }
    return value->as_boolean()->get();
  }

  std::optional<ManifestText> text(const toml::table& table, const char* key, const char* where) {
    const toml::node* value = table.get(key);
    if (!value) {
      // A missing key has no place of its own, so the error points to the table that should hold
      // it; a mistyped value below is reported where it stands.
      error(table.source(), std::string(where) + " has no \"" + key + "\"");
      return std::nullopt;
    }
    if (!value->is_string()) {
      error(value->source(), std::string("\"") + key + "\" must be a string");
      return std::nullopt;
    }
    return ManifestText{value->as_string()->get(), PlaceOf(value->source())};
  }

  // Compares every key of the table with the names its level knows. In an entry, "titel" is warned
  // about at its own line and column and otherwise ignored. A key that a reading method learns
  // must also be added to its level's list, or it would be read and still be reported as unknown.
  void check_keys(const toml::table& table, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : table) {
      bool is_known = false;
      for (std::string_view name : known)
        is_known = is_known || key.str() == name;
      if (!is_known) {
        const ManifestPlace place = PlaceOf(key.source());
        findings_.warning(file_, place.line, place.column,
                          "unknown key \"" + std::string(key.str()) + "\" is ignored");
      }
    }
  }

  void error(const toml::source_region& region, std::string message) {
    const ManifestPlace place = PlaceOf(region);
    findings_.error(file_, place.line, place.column, std::move(message));
  }

  std::string file_;
  Findings& findings_;
};

}  // namespace

std::optional<IssueManifest> ReadManifest(const std::filesystem::path& file, Findings& findings) {
  const std::string name = file.string();
  const output::BoundedRead read =
      output::ReadBoundedFile(file, kMostManifestBytes, output::AcceptedFiles::kRegularOnly);
  if (!read.bytes) {
    findings.error(name, 0, 0, "cannot read the manifest: " + read.fault);
    return std::nullopt;
  }
  try {
    const toml::table root = toml::parse(*read.bytes, name);
    // The manifest is returned even when errors were recorded on the way, with the faulty values
    // left out. A caller must look at `findings` as well as at the optional.
    return ManifestReader(name, findings).read(root);
  } catch (const toml::parse_error& error) {
    const ManifestPlace place = PlaceOf(error.source());
    findings.error(name, place.line, place.column, std::string(error.description()));
    return std::nullopt;
  }
}

}  // namespace vel3::tools
