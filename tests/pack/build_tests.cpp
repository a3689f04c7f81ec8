/*
 * Packs a small fixture source into an issue folder and compares the written files with what the
 * fixture should give. The fixture class holds a source folder, an output path inside a second
 * temporary folder, and the findings of the latest build. Tests change the sections in memory,
 * write the manifest again and build once more; without the new manifest the change would not
 * reach the build. Listing the parent of the output shows whether a build left staged files
 * behind.
 */
#include "tools/pack/issue_build.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/content_file_table.h"
#include "output/temporary_files.h"
#include "pack_test.h"
#include "tools/pack/issue_folder.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

std::string IndexLine(std::string_view text) {
  return std::string(text) + "\r\n";
}

// What Vel3.Dat holds for the fixture's sections, written out line by line.
std::string ExpectedIndex(const std::vector<FixtureSection>& sections) {
  // A section with one entry of two rows gives seven lines: the key, the marker, the title, the
  // author, the description, "2" and EOS. EOF comes once, behind the last section.
  std::string index;
  for (const FixtureSection& section : sections) {
    index += IndexLine(section.key);
    for (const FixtureEntry& entry : section.entries) {
      // The count follows from the source's text: two.txt converts to 3 rows, the other fixture
      // sources to 2. A fixture source of another length needs its own case here.
      const std::string rows = entry.source == "two.txt" ? "3" : "2";
      index += IndexLine("\x15\x1C") + IndexLine(entry.title) + IndexLine(entry.author) +
               IndexLine(entry.description) + IndexLine(rows);
    }
    index += IndexLine("EOS");
  }
  return index + IndexLine("EOF");
}

std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives names in no fixed order, so they are sorted before a comparison.
  std::sort(names.begin(), names.end());
  return names;
}

class IssueBuild : public ::testing::Test {
 protected:
  IssueBuild() { WriteSourceFolder(source_, sections_); }

  bool Build() {
    // Findings of an earlier build are dropped, so a test that builds twice sees those of the
    // second build alone.
    findings_ = tools::Findings();
    return tools::BuildIssue(source_.path(), out_, findings_);
  }

  IssueFolder source_;
  IssueFolder output_parent_;
  // Initialised from output_parent_, which must therefore stay declared above it. The folder
  // itself does not exist until a build or a test makes it.
  fs::path out_ = output_parent_.path() / "issue";
  std::vector<FixtureSection> sections_ = FixtureSections();
  tools::Findings findings_;
};

TEST_F(IssueBuild, WritesTheIndexWithCrLfLinesMarkersAndComputedLengths) {
  ASSERT_TRUE(Build()) << Listed(findings_);
  EXPECT_TRUE(findings_.list().empty()) << Listed(findings_);
  const std::string index = ReadFile(out_ / "Vel3.Dat");
  // Spelled out by hand, so that a mistake in ExpectedIndex cannot hide a wrong index.
  const std::string first_entries =
      "intro\r\n"
      "\x15\x1C\r\nintro entry 1\r\nauthor 1\r\nabout intro 1\r\n2\r\n"
      "\x15\x1C\r\nintro entry 2\r\nauthor 2\r\nabout intro 2\r\n3\r\n";
  EXPECT_EQ(index.substr(0, first_entries.size()), first_entries);
  EXPECT_EQ(index, ExpectedIndex(sections_));
  EXPECT_TRUE(index.ends_with("\r\nEOS\r\nEOF\r\n"));
}

TEST_F(IssueBuild, WritesOneContentFilePerEntryNamedByTheReadersTable) {
  ASSERT_TRUE(Build()) << Listed(findings_);
  std::vector<std::string> expected_names = {"Vel3.Dat"};
  for (std::size_t section = 0; section < sections_.size(); ++section) {
    const content::ContentFileRow& row = content::ContentFileTable[section];
    // Table and fixture are walked by the same index. With differing keys the loop below would
    // compare files of unrelated sections, so the test stops here instead.
    ASSERT_EQ(row.key, sections_[section].key);
    for (std::size_t item = 0; item < row.names.size(); ++item) {
      const std::string name(row.names[item]);
      expected_names.push_back(name);
      EXPECT_EQ(ReadFile(out_ / name), ContentOf(sections_[section].entries[item].source)) << name;
    }
  }
  // And the marker that lets a later build replace the folder, and the
  // manifest's title for the issue's web site.
  expected_names.push_back(".vel3-pack");
  expected_names.push_back("site.toml");
  std::sort(expected_names.begin(), expected_names.end());
  EXPECT_EQ(FolderNames(out_), expected_names);
  // The names keep the table's letter case.
  EXPECT_TRUE(fs::exists(out_ / "zanko.Bin"));
  EXPECT_TRUE(fs::exists(out_ / "pLORK.Bin"));
}

TEST_F(IssueBuild, ARebuildReplacesTheWholeFolder) {
  ASSERT_TRUE(Build()) << Listed(findings_);
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // rebuild.
  std::ofstream(out_ / "Stale.Bin") << "left from an older issue";
  sections_[0].entries[0].title = "Renamed";
  source_.Write("issue.toml", ManifestText(sections_));

  ASSERT_TRUE(Build()) << Listed(findings_);
  EXPECT_FALSE(fs::exists(out_ / "Stale.Bin"));
  EXPECT_NE(ReadFile(out_ / "Vel3.Dat").find("\r\nRenamed\r\n"), std::string::npos);
  EXPECT_EQ(FolderNames(output_parent_.path()), std::vector<std::string>{"issue"})
      << "nothing staged is left beside the output";
}

TEST_F(IssueBuild, AFailedBuildLeavesThePreviousOutputAsItWas) {
  ASSERT_TRUE(Build()) << Listed(findings_);
  const std::string index = ReadFile(out_ / "Vel3.Dat");
  const std::vector<std::string> names = FolderNames(out_);

  // A fault that only the conversion of the last entry finds.
  sections_[6].entries[1].source = "broken.txt";
  source_.Write("broken.txt", "fine\n|99\n");
  source_.Write("issue.toml", ManifestText(sections_));

  EXPECT_FALSE(Build());
  ASSERT_EQ(findings_.list().size(), 1u) << Listed(findings_);
  EXPECT_EQ(findings_.list()[0].file, (source_.path() / "broken.txt").string());
  EXPECT_EQ(findings_.list()[0].line, 2);
  EXPECT_EQ(findings_.list()[0].column, 1);
  EXPECT_EQ(ReadFile(out_ / "Vel3.Dat"), index);
  EXPECT_EQ(FolderNames(out_), names);
  EXPECT_EQ(ReadFile(out_ / "Tarq3.Bin"), ContentOf("art.ans"));
  EXPECT_EQ(FolderNames(output_parent_.path()), std::vector<std::string>{"issue"});
}

// A build that a signal ends half way (vel3-pack's own handlers) leaves the
// previous issue and nothing beside it.
TEST_F(IssueBuild, ASignalHalfWayLeavesThePreviousOutputAndNothingBesideIt) {
  ASSERT_TRUE(Build()) << Listed(findings_);
  const std::string index = ReadFile(out_ / "Vel3.Dat");
  const pid_t child = fork();
  // The child must not return from the test body, or it would go on running the suite and clean up
  // folders the parent still uses. _exit(0) is reached only if SIGTERM does not end the child, and
  // the parent's WIFSIGNALED check then fails.
  if (child == 0) {
    output::RemoveTemporariesOnSignals(output::CoveredSignals::kAll);
    tools::StagedFolder staged(out_);
    staged.write_file("Vel3.Dat", "half");
    staged.write_file("pictures/one.png", "half");
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(FolderNames(output_parent_.path()), std::vector<std::string>{"issue"});
  EXPECT_EQ(ReadFile(out_ / "Vel3.Dat"), index);
}

TEST_F(IssueBuild, RefusesToReplaceAFolderThatIsNotAnIssue) {
  // Made by hand, the folder has no .vel3-pack marker, so the build must leave it alone.
  fs::create_directories(out_);
  std::ofstream(out_ / "notes.txt") << "someone's notes";
  EXPECT_FALSE(Build());
  ASSERT_NE(FindingWith(findings_, "vel3-pack did not make"), nullptr) << Listed(findings_);
  EXPECT_EQ(ReadFile(out_ / "notes.txt"), "someone's notes");
}

TEST_F(IssueBuild, RefusesToWriteOverItsOwnSources) {
  tools::Findings findings;
  EXPECT_FALSE(tools::BuildIssue(source_.path(), source_.path(), findings));
  EXPECT_NE(FindingWith(findings, "holds the issue's sources"), nullptr) << Listed(findings);
  EXPECT_TRUE(fs::exists(source_.path() / "issue.toml"));
}

}  // namespace
}  // namespace vel3::pack_tests
