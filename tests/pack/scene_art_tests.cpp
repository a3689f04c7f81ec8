// Scene art packed into an issue: what the manifest's crop and split allow,
// the SAUCE record's credits, and the warnings about what the reader will show
// differently from what the artist drew. The art is the fixtures of
// tests/importers/fixtures, one behaviour each.

#include "pack_test.h"
#include "tools/pack/issue_build.h"
#include "tools/pack/issue_render.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

// Builds a small issue around one scene-art fixture at a time and checks the content files, the
// index text and the findings that come out. Build in SceneArt does the common work: it puts the
// fixture in as entry 1 of "arti", patches the manifest, runs BuildIssue and leaves the results in
// out_ and findings_ for the test to read. A further Build in the same test uses the same folders
// and starts with empty findings, so a test reads its results before building again. The summary
// line is tested on its own, without a build.
std::string Fixture(std::string_view name) {
  return ReadFile(fs::path(VEL3_ANSI_FIXTURES) / name);
}

// The fixture sections with entry 1 of "arti" taking `source` and the lines
// `extra` after its source line, without its title and author when the
// record is to give them.
enum class Credits { kInManifest, kFromRecord };

class SceneArt : public ::testing::Test {
 protected:
  // Returns what BuildIssue returns. The order of the writes matters: the fixture's real bytes and
  // the patched manifest go in after WriteSourceFolder, so that its own versions do not replace
  // them. An `extra` that is not empty must end in a newline, or it would run into the line behind
  // the source line.
  bool Build(std::string_view fixture, std::string_view extra,
             Credits credits = Credits::kInManifest, std::vector<FixtureSection> sections = {}) {
    if (sections.empty())
      sections = FixtureSections();
    sections[1].entries[0].source = std::string(fixture);
    WriteSourceFolder(source_, sections);
    source_.Write(std::string(fixture), Fixture(fixture));
    std::string manifest = ManifestText(sections);
    const std::string source_line = "source = \"" + std::string(fixture) + "\"\n";
    // The source line must occur in the manifest: otherwise find gives npos and replace throws
    // std::out_of_range.
    manifest.replace(manifest.find(source_line), source_line.size(),
                     source_line + std::string(extra));
    if (credits == Credits::kFromRecord) {
      // The closing quote keeps entry 1 from matching a longer number such as 10. The author's
      // line is searched from this offset on, because "author 1" alone does not say which section
      // it belongs to. Once the title's line is erased, the offset is where the text behind it
      // begins.
      const std::size_t title = manifest.find("title = \"arti entry 1\"\n");
      for (const std::string line : {"title = \"arti entry 1\"\n", "author = \"author 1\"\n"})
        manifest.erase(manifest.find(line, title), line.size());
    }
    source_.Write("issue.toml", manifest);
    // Findings left from an earlier Build could satisfy a later FindingWith or spoil a check for
    // an empty list.
    findings_ = tools::Findings();
    return tools::BuildIssue(source_.path(), out_, findings_, &summary_);
  }

  std::string Index() { return ReadFile(out_ / "Vel3.Dat"); }

  IssueFolder source_;
  IssueFolder output_parent_;
  // Initialised from output_parent_, so it has to be declared after it.
  fs::path out_ = output_parent_.path() / "issue";
  tools::Findings findings_;
  tools::BuildSummary summary_;
};

// One build and the finding it must leave: `extra` is manifest text for Build, `builds` the
// expected result, and `message_part` the piece of the message that FindingWith looks for.
struct FindingCase {
  const char* name;
  const char* fixture;
  const char* extra;
  bool builds;
  tools::Severity severity;
  const char* message_part;
};

TEST_F(SceneArt, WhatTheImportCannotKeepIsRefusedOrSaid) {
  using tools::Severity;
  // Some art appears twice, without and with the manifest flag that lets it through: 132 columns
  // are an error until crop = true makes them a warning, and the XBin palette goes the same way
  // with approximate = true. The 300 rows would make 2 entries because one holds at most 255,
  // which leaves 45.
  for (const FindingCase& c : {
           FindingCase{"132 columns refused", "width_132.ans", "", false, Severity::kError,
                       "it is 132 columns wide (its SAUCE record says so); the reader shows 80"},
           FindingCase{"132 columns cropped", "width_132.ans", "crop = true\n", true,
                       Severity::kWarning, "it is 132 columns wide; the left 80 are kept"},
           FindingCase{"300 rows refused", "rows_300.ans", "", false, Severity::kError,
                       "the entry has 300 rows; the viewer shows at most 255; split = true in "
                       "the manifest makes it 2 consecutive entries"},
           FindingCase{"24-bit colours", "true_colour.ans", "", true, Severity::kWarning,
                       "its 8 24-bit colours are drawn in the nearest of the 16 text colours"},
           FindingCase{"iCE colours", "ice_colours.ans", "", true, Severity::kWarning,
                       "25 cells have bright backgrounds"},
           FindingCase{"crop not a flag", "width_80.ans", "crop = \"yes\"\n", false,
                       Severity::kError, "\"crop\" must be true or false"},
           FindingCase{"an XBin palette of its own refused", "custom_palette.xb", "", false,
                       Severity::kError, "it has a palette of its own"},
           FindingCase{"an XBin palette of its own approximated", "custom_palette.xb",
                       "approximate = true\n", true, Severity::kWarning,
                       "its own palette is drawn in the standard colours (approximate = true)"},
       }) {
    EXPECT_EQ(Build(c.fixture, c.extra), c.builds) << c.name << "\n" << Listed(findings_);
    const tools::Finding* finding = FindingWith(findings_, c.message_part);
    // Fatal, since the lines below dereference the finding; it ends the whole loop and not just
    // this case.
    ASSERT_NE(finding, nullptr) << c.name << "\n" << Listed(findings_);
    EXPECT_EQ(finding->severity, c.severity) << c.name;
    // The source's own faults name it; the rest the manifest's line.
    if (finding->file == (source_.path() / c.fixture).string()) {
      EXPECT_EQ(c.severity, Severity::kError) << c.name;
    } else {
      EXPECT_EQ(finding->file, (source_.path() / "issue.toml").string()) << c.name;
      EXPECT_GT(finding->line, 0) << c.name;
    }
    // A warning comes with an issue that was built, so it has to say which entry to look at.
    // Entries count from 1.
    if (c.severity == Severity::kWarning) {
      EXPECT_EQ(finding->section, "arti") << c.name;
      EXPECT_EQ(finding->entry, 1) << c.name;
    }
  }
}

TEST_F(SceneArt, EightyColumnArtImportsWithoutAWord) {
  EXPECT_TRUE(Build("width_80.ans", "")) << Listed(findings_);
  EXPECT_TRUE(findings_.list().empty()) << Listed(findings_);
  // A row is 80 cells of a character and an attribute byte, 160 bytes; 83 characters fill one row
  // and put 3 into a second.
  EXPECT_EQ(ReadFile(out_ / "Harbo.Bin").size(), 2 * 160u) << "the 83 characters wrap";

  EXPECT_TRUE(Build("default.xb", "")) << Listed(findings_);
  EXPECT_TRUE(findings_.list().empty()) << Listed(findings_);
  const std::string xbin = ReadFile(out_ / "Harbo.Bin");
  EXPECT_EQ(xbin.size(), 2 * 160u);
  // Two literals because B is a hex digit: in a single one the escape before it would take it in
  // as a third digit.
  EXPECT_EQ(xbin.substr(0, 4),
            "X\x1E"
            "B\x1E");

  source_.Write("plain.bin", xbin);
  std::vector<FixtureSection> sections = FixtureSections();
  sections[1].entries[0].source = "plain.bin";
  WriteSourceFolder(source_, sections);
  // Written after WriteSourceFolder, as in Build, so that the entry's file holds the bytes packed
  // from the XBin.
  source_.Write("plain.bin", xbin);
  EXPECT_TRUE(tools::BuildIssue(source_.path(), out_, findings_)) << Listed(findings_);
  EXPECT_EQ(ReadFile(out_ / "Harbo.Bin"), xbin) << "binary text is taken as it is";
}

TEST_F(SceneArt, ALongFileSplitIntoConsecutiveEntries) {
  // Its two parts take the places of entries 1 and 2 of the section.
  std::vector<FixtureSection> sections = FixtureSections();
  // Leaves 11 entries, so that the split one brings the section to the 12 its list offers.
  sections[1].entries.pop_back();
  ASSERT_TRUE(Build("rows_300.ans", "split = true\n", Credits::kInManifest, sections))
      << Listed(findings_);
  const std::string index = Index();
  // An index entry gives title, author, description and row count on lines of their own, so this
  // ties the part number in the title to the 255 rows of that part.
  EXPECT_NE(index.find("arti entry 1 (1/2)\r\nauthor 1\r\nabout arti 1\r\n255\r\n"),
            std::string::npos)
      << index;
  EXPECT_NE(index.find("arti entry 1 (2/2)\r\nauthor 1\r\nabout arti 1\r\n45\r\n"),
            std::string::npos)
      << index;
  const std::string first = ReadFile(out_ / "Harbo.Bin");
  const std::string second = ReadFile(out_ / "Urdo.Bin");
  ASSERT_EQ(first.size(), 255 * 160u);
  ASSERT_EQ(second.size(), 45 * 160u);
  // Characters and attributes alternate, so the seven bytes are "row" in attribute 1 and the blank
  // behind it.
  EXPECT_EQ(second.substr(0, 7), "r\x01o\x01w\x01 ") << "row 256 begins the second part";

  // With the section's entries as they were, the parts are one too many.
  EXPECT_FALSE(Build("rows_300.ans", "split = true\n")) << Listed(findings_);
  EXPECT_NE(FindingWith(findings_,
                        "has 13 entries once its long sources are split; its list "
                        "offers 12"),
            nullptr)
      << Listed(findings_);
}

TEST_F(SceneArt, TheSauceRecordGivesTheCreditsTheManifestLeavesOut) {
  ASSERT_TRUE(Build("sauce_credits.ans", "", Credits::kFromRecord)) << Listed(findings_);
  // Build has erased the title and author lines, so these two can come only from the record, while
  // the description is still the manifest's.
  EXPECT_NE(Index().find("\r\nHarbour at dusk\r\ntin kestrel\r\nabout arti 1\r\n"),
            std::string::npos)
      << Index();
}

TEST(BuildSummary, OneLineWithThousands) {
  // The two cases cover plural and singular words and the grouping by threes, with 1,000,000 for a
  // second comma and groups of zeros.
  EXPECT_EQ(tools::SummaryLine({.entries = 50, .sections = 7, .rows = 2244, .bytes = 363927}),
            "packed 50 entries in 7 sections: 2,244 rows, 363,927 bytes");
  EXPECT_EQ(tools::SummaryLine({.entries = 1, .sections = 1, .rows = 1, .bytes = 1000000}),
            "packed 1 entry in 1 section: 1 row, 1,000,000 bytes");
}

}  // namespace
}  // namespace vel3::pack_tests
