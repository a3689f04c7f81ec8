#pragma once

// What the packer's tests share: a small issue source folder made by the
// test (a manifest with every section of the menu, its entries sharing three
// sources, one of them ANSI art), the rows those sources become, readers
// for findings, and vel3-pack run as a process.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "magazine_test.h"
#include "shell/section_table.h"
#include "tools/pack/finding.h"

namespace vel3::pack_tests {

using magazine_tests::IssueFolder;

// --- The sources and their rows ------------------------------------------------------

// Red "Hi|" (the bar written as ||), and a second line in the same red.
inline constexpr std::string_view kTextSource = "|12Hi||\nsecond line\n";
// A plain line, an empty one, and yellow on blue.
inline constexpr std::string_view kOtherTextSource = "plain\n\n|17|14on blue\n";
// A bold yellow A, a reset, and a B on the next line.
inline constexpr std::string_view kAnsiSource = "\x1b[1;33mA\x1b[0m\r\nB";

inline constexpr std::array<std::string_view, 3> kSourceNames = {"one.txt", "two.txt", "art.ans"};

using Row = std::array<std::uint8_t, 160>;

// A row of runs of text, each in its attribute, then blanks in `blank`.
inline Row RowOf(std::initializer_list<std::pair<std::string_view, std::uint8_t>> runs,
                 std::uint8_t blank) {
  Row row{};
  std::size_t cell = 0;
  for (const auto& [text, attribute] : runs) {
    for (const char c : text) {
      row[2 * cell] = static_cast<std::uint8_t>(c);
      row[2 * cell + 1] = attribute;
      ++cell;
    }
  }
  for (; cell < 80; ++cell) {
    row[2 * cell] = 0x20;
    row[2 * cell + 1] = blank;
  }
  return row;
}

inline std::string BytesOf(std::initializer_list<Row> rows) {
  std::string bytes;
  for (const Row& row : rows)
    bytes.append(row.begin(), row.end());
  return bytes;
}

// The content file each source becomes.
inline std::string ContentOf(std::string_view source) {
  if (source == "one.txt")
    return BytesOf({RowOf({{"Hi|", 0x0C}}, 0x0F), RowOf({{"second line", 0x0C}}, 0x0F)});
  if (source == "two.txt") {
    return BytesOf(
        {RowOf({{"plain", 0x07}}, 0x0F), RowOf({}, 0x0F), RowOf({{"on blue", 0x1E}}, 0x0F)});
  }
  return BytesOf({RowOf({{"A", 0x0E}}, 0x07), RowOf({{"B", 0x07}}, 0x07)});
}

// --- The manifest --------------------------------------------------------------------

struct FixtureEntry {
  std::string title;
  std::string author;
  std::string description;
  std::string source;
};

struct FixtureSection {
  std::string key;
  std::vector<FixtureEntry> entries;
};

// Every section of the menu with as many entries as its list offers; entry n
// of a section is "KEY entry n" by "author n", and its source is
// kSourceNames[(n - 1) % 3].
inline std::vector<FixtureSection> FixtureSections() {
  std::vector<FixtureSection> sections;
  for (const shell::SectionRow& row : shell::SectionTable) {
    FixtureSection& section = sections.emplace_back();
    section.key = row.key;
    for (int n = 1; n <= row.total; ++n) {
      const std::string number = std::to_string(n);
      section.entries.push_back({section.key + " entry " + number, "author " + number,
                                 "about " + section.key + " " + number,
                                 std::string(kSourceNames[(n - 1) % 3])});
    }
  }
  return sections;
}

// The manifest text: the issue's title on line 1, then every table with its
// values, one to a line, a blank line before each header.
inline std::string ManifestText(const std::vector<FixtureSection>& sections) {
  std::string text = "title = \"Fixture\"\n";
  for (const FixtureSection& section : sections) {
    text += "\n[[section]]\nkey = \"" + section.key + "\"\n";
    for (const FixtureEntry& entry : section.entries) {
      text += "\n[[section.entry]]\ntitle = \"" + entry.title + "\"\nauthor = \"" + entry.author +
              "\"\ndescription = \"" + entry.description + "\"\nsource = \"" + entry.source +
              "\"\n";
    }
  }
  return text;
}

// The 1-based number of the first line that holds `needle`, 0 if none does.
inline int LineOf(std::string_view text, std::string_view needle) {
  const std::size_t at = text.find(needle);
  if (at == std::string_view::npos)
    return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// A source folder holding the three sources and the manifest of `sections`.
inline void WriteSourceFolder(const IssueFolder& folder,
                              const std::vector<FixtureSection>& sections) {
  folder.Write("one.txt", kTextSource);
  folder.Write("two.txt", kOtherTextSource);
  folder.Write("art.ans", kAnsiSource);
  folder.Write("issue.toml", ManifestText(sections));
}

// --- Files and findings -------------------------------------------------------------

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every finding, one to a line, for failure messages.
inline std::string Listed(const tools::Findings& findings) {
  std::string text;
  for (const tools::Finding& finding : findings.list())
    text += tools::FormatFinding(finding) + "\n";
  return text;
}

// vel3-pack (the built command) as a process, its standard output and error
// kept in files of `folder`. Returns its exit status, -1 when it did not exit.
inline int RunPack(const std::string& arguments, const std::filesystem::path& folder) {
  const std::string command = std::string(VEL3_PACK) + " " + arguments + " >" +
                              (folder / "stdout.txt").string() + " 2>" +
                              (folder / "stderr.txt").string();
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The first finding whose message holds `part`, or nullptr.
inline const tools::Finding* FindingWith(const tools::Findings& findings, std::string_view part) {
  for (const tools::Finding& finding : findings.list()) {
    if (finding.message.find(part) != std::string::npos)
      return &finding;
  }
  return nullptr;
}

}  // namespace vel3::pack_tests
