/*
 * Feeds faulty or unusual manifests to BuildIssue and checks the severity, file, line, column and
 * wording of what it reports. A case changes the fixture's sections, the manifest text made from
 * them, or both; Build writes the result to a source folder and runs the builder within the test
 * process. ExpectFinding then looks up the case's needle in that same text, so expected lines
 * follow the edit and are not fixed numbers. The text and findings are fixture members that the
 * next Build overwrites, so each case must be checked before another is built.
 */
#include <functional>

#include "pack_test.h"
#include "tools/pack/issue_build.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

using Sections = std::vector<FixtureSection>;

// Changes the first match only, which for an entry's values means the earliest entry that has
// them. A text that is not found fails the test, but the ASSERT leaves just this function and the
// case goes on with the manifest unedited.
void Replace(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The cases fill this by position, so the order of the fields matters. Either edit may be nullptr,
// which Build takes as no change.
struct ManifestCase {
  const char* name;
  // Runs before the manifest is written. It also receives the source folder, so that a case can
  // add the files its entries name.
  std::function<void(Sections&, const IssueFolder&)> edit;
  // Applied to the manifest text after it is written from the sections.
  std::function<void(std::string&)> edit_text;
  // The finding stands on the line that holds `needle`, plus line_offset
  // (0 for findings that name no line), at `column`.
  std::string needle;
  int line_offset = 0;
  // Counted from 1, with 0 for findings that name no column. For a bad value it is where the value
  // starts: 9 after "title = ", 10 after "author = ".
  int column = 0;
  std::string message_part;
};

class ManifestFindings : public ::testing::Test {
 protected:
  // Builds the fixture after `edit`; returns whether it succeeded.
  bool Build(const ManifestCase& c) {
    sections_ = FixtureSections();
    // The sources must be in place before `edit` runs. The manifest written here is only
    // provisional and is replaced once both edits are done.
    WriteSourceFolder(source_, sections_);
    if (c.edit)
      c.edit(sections_, source_);
    text_ = ManifestText(sections_);
    if (c.edit_text)
      c.edit_text(text_);
    source_.Write("issue.toml", text_);
    // Starts from an empty list, or findings of an earlier case could satisfy or spoil this one.
    findings_ = tools::Findings();
    return tools::BuildIssue(source_.path(), out_, findings_);
  }

  void ExpectFinding(const ManifestCase& c, tools::Severity severity) {
    // Looks for the message rather than the first finding, as one edit may lead to several.
    const tools::Finding* finding = FindingWith(findings_, c.message_part);
    ASSERT_NE(finding, nullptr) << c.name << "\n" << Listed(findings_);
    EXPECT_EQ(finding->severity, severity) << c.name;
    // The manifest is the expected file even when the trouble lies in a source, such as one with
    // no rows, because the finding points at the entry that names it.
    EXPECT_EQ(finding->file, (source_.path() / "issue.toml").string()) << c.name;
    // An empty needle stands for a finding without a line. Otherwise the offset moves from the
    // needle's line: -1 from the key of bb5 reaches its [[section]] header.
    const int line = c.needle.empty() ? 0 : LineOf(text_, c.needle) + c.line_offset;
    EXPECT_EQ(finding->line, line) << c.name << "\n" << Listed(findings_);
    EXPECT_EQ(finding->column, c.column) << c.name << "\n" << Listed(findings_);
  }

  IssueFolder source_;
  IssueFolder output_parent_;
  // A path inside a second temporary folder, which does not exist until a build creates it. It
  // depends on output_parent_ being declared above it.
  fs::path out_ = output_parent_.path() / "issue";
  Sections sections_;
  std::string text_;
  tools::Findings findings_;
};

TEST_F(ManifestFindings, ErrorsNameTheManifestLineAndColumn) {
  // One character over the limit of 30. The text is kept in a variable because it serves as both
  // the title and the needle.
  const std::string long_title(31, 't');
  const ManifestCase cases[] = {
      {"missing key", nullptr, [](std::string& t) { Replace(t, "author = \"author 1\"\n", ""); },
       "[[section.entry]]", 0, 1, "has no \"author\""},
      {"value of another type", nullptr,
       [](std::string& t) { Replace(t, "author = \"author 1\"", "author = 5"); }, "author = 5", 0,
       10, "\"author\" must be a string"},
      {"sections out of order", [](Sections& s, const IssueFolder&) { std::swap(s[0], s[1]); },
       nullptr, "key = \"arti\"", 0, 7, "section 1 is \"arti\" where the menu has \"intro\""},
      {"too few entries", [](Sections& s, const IssueFolder&) { s[6].entries.pop_back(); }, nullptr,
       "key = \"bb5\"", -1, 1, "has 1 entries; its list offers 2"},
      {"missing section", [](Sections& s, const IssueFolder&) { s.pop_back(); }, nullptr, "", 0, 0,
       "section 7 (\"bb5\") is missing"},
      {"title too long",
       [&](Sections& s, const IssueFolder&) { s[0].entries[0].title = long_title; }, nullptr,
       long_title, 0, 9, "the title has 31 characters, more than 30"},
      {"empty title", [](Sections& s, const IssueFolder&) { s[0].entries[0].title = ""; }, nullptr,
       "title = \"\"", 0, 9, "the title is empty"},
      {"title beyond ASCII",
       [](Sections& s, const IssueFolder&) { s[1].entries[2].title = "Caf\xC3\xA9 art"; }, nullptr,
       "Caf\xC3\xA9", 0, 9, "holds the byte beyond ASCII C3h at character 4"},
      {"control byte in a title", nullptr,
       [](std::string& t) { Replace(t, "\"intro entry 2\"", "\"intro\\u001Aentry\""); },
       "intro\\u001Aentry", 0, 9, "holds the control byte 1Ah at character 6"},
      {"author too long",
       [](Sections& s, const IssueFolder&) { s[0].entries[0].author = std::string(23, 'a'); },
       nullptr, std::string(23, 'a'), 0, 10, "the author has 23 characters, more than 22"},
      {"description too long",
       [](Sections& s, const IssueFolder&) { s[0].entries[0].description = std::string(79, 'd'); },
       nullptr, std::string(79, 'd'), 0, 15, "the description has 79 characters, more than 78"},
      {"author that ends a section",
       [](Sections& s, const IssueFolder&) { s[0].entries[0].author = "EOS"; }, nullptr,
       "author = \"EOS\"", 0, 10, "reads as a section key or end line"},
      {"unknown source kind",
       [](Sections& s, const IssueFolder&) { s[2].entries[0].source = "one.doc"; }, nullptr,
       "one.doc", 0, 10, "is neither text art (.txt), ANSI art (.ans), XBin (.xb) nor binary"},
      {"missing source file",
       [](Sections& s, const IssueFolder&) { s[2].entries[1].source = "gone.txt"; }, nullptr,
       "gone.txt", 0, 10, "the source \"gone.txt\" does not exist"},
      {"source of no rows",
       [](Sections& s, const IssueFolder& folder) {
         // The file exists and can be read, so this reaches the check on the number of rows and
         // not the one for a missing source.
         folder.Write("empty.txt", "");
         s[3].entries[0].source = "empty.txt";
       },
       nullptr, "empty.txt", 0, 10, "the entry has 0 rows"},
      {"source of too many rows",
       [](Sections& s, const IssueFolder& folder) {
         // Each line feed ends one row, so 256 of them give one row more than the viewer can show.
         folder.Write("long.txt", std::string(256, '\n'));
         s[3].entries[0].source = "long.txt";
       },
       nullptr, "long.txt", 0, 10, "256 rows; the viewer shows at most 255"},
      {"a loop of links",
       [](Sections& s, const IssueFolder& folder) {
         // The targets are relative and so resolve within the source folder: a leads to b and b
         // back to a. The first link is made while its target does not exist yet, which a symbolic
         // link allows.
         fs::create_symlink("loop-b.txt", folder.path() / "loop-a.txt");
         fs::create_symlink("loop-a.txt", folder.path() / "loop-b.txt");
         s[2].entries[0].source = "loop-a.txt";
       },
       nullptr, "loop-a.txt", 0, 10,
       "the source \"loop-a.txt\" is a loop of links that leads to no file"},
      {"rows stated beyond the source's", nullptr,
       [](std::string& t) {
         // one.txt becomes 2 rows, so 3 is the smallest count that goes beyond it. The first match
         // is entry 1 of the first section.
         Replace(t, "source = \"one.txt\"\n", "source = \"one.txt\"\nrows = 3\n");
       },
       "rows = 3", 0, 8, "\"rows\" is 3; one.txt has 2 rows, and the index states from 1"},
      {"no rows stated", nullptr,
       [](std::string& t) {
         // Zero is just below the allowed range, which starts at 1.
         Replace(t, "source = \"one.txt\"\n", "source = \"one.txt\"\nrows = 0\n");
       },
       "rows = 0", 0, 8, "\"rows\" is 0"},
      {"rows that are no number", nullptr,
       [](std::string& t) {
         // As a number, 2 would be right for one.txt, so only the type of the value can cause the
         // finding.
         Replace(t, "source = \"one.txt\"\n", "source = \"one.txt\"\nrows = \"2\"\n");
       },
       "rows = \"2\"", 0, 8, "\"rows\" must be a whole number"},
      // A character beyond ASCII is no whitespace between a key and its value.
      {"a character beyond ASCII after the equals sign", nullptr,
       [](std::string& t) { Replace(t, "title = \"Fixture\"", "title = \xC3\xA9\"Fixture\""); },
       "title = \xC3\xA9", 0, 9, "could not determine value type"},
      {"not TOML", nullptr,
       [](std::string& t) { Replace(t, "title = \"Fixture\"", "title = \"Fixture"); },
       "title = \"Fixture", 0, 17, "Error while parsing string"},
  };
  for (const ManifestCase& c : cases) {
    EXPECT_FALSE(Build(c)) << c.name;
    ExpectFinding(c, tools::Severity::kError);
    // A build that fails must leave no output folder. The cases share out_, so this also means
    // that each one starts without it.
    EXPECT_FALSE(fs::exists(out_)) << c.name;
  }
}

TEST_F(ManifestFindings, WarningsDoNotStopTheBuild) {
  // The lengths lie between two limits: 70 is over the 69 that the list centres well but within
  // the 78 allowed, and 23 is over the 22 shown but within the 30 allowed.
  const ManifestCase cases[] = {
      {"description that the list centres left of its blanked row",
       [](Sections& s, const IssueFolder&) { s[0].entries[0].description = std::string(70, 'd'); },
       nullptr, std::string(70, 'd'), 0, 15, "the description has 70 characters, more than 69"},
      {"title longer than the viewer's row",
       [](Sections& s, const IssueFolder&) { s[0].entries[0].title = std::string(23, 't'); },
       nullptr, std::string(23, 't'), 0, 9, "the viewer shows its first 22"},
      {"unknown key", nullptr,
       [](std::string& t) {
         Replace(t, "author = \"author 1\"\n", "author = \"author 1\"\nnote = 1\n");
       },
       "note = 1", 0, 1, "unknown key \"note\" is ignored"},
  };
  for (const ManifestCase& c : cases) {
    // The cases share out_, so from the second on the build also has to replace an issue made by
    // an earlier build.
    EXPECT_TRUE(Build(c)) << c.name << "\n" << Listed(findings_);
    ExpectFinding(c, tools::Severity::kWarning);
    // Exactly one warning shows that the edit caused it and that the unedited fixture gives none.
    EXPECT_EQ(findings_.count(tools::Severity::kWarning), 1u) << c.name << "\n"
                                                              << Listed(findings_);
  }
}

TEST_F(ManifestFindings, AConverterErrorNamesTheSourceLineAndColumn) {
  // Only the name and the edit are used here. The expected place lies in the source, where
  // ExpectFinding does not look, so the other fields stay empty.
  const ManifestCase c{"bad colour code",
                       [](Sections& s, const IssueFolder& folder) {
                         folder.Write("bad.txt", "fine\nab|7x\n");
                         s[1].entries[0].source = "bad.txt";
                       },
                       nullptr,
                       "",
                       0,
                       0,
                       ""};
  EXPECT_FALSE(Build(c));
  // A converter's error must be reported once, at the source, with no further finding against the
  // manifest. The ASSERT also guards the indexing below.
  ASSERT_EQ(findings_.list().size(), 1u) << Listed(findings_);
  const tools::Finding& finding = findings_.list()[0];
  EXPECT_EQ(finding.file, (source_.path() / "bad.txt").string());
  EXPECT_EQ(finding.line, 2);
  EXPECT_EQ(finding.column, 3);
}

}  // namespace
}  // namespace vel3::pack_tests
