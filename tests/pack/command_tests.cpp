// vel3-pack as a process: its subcommands, what they print and their exit
// statuses (0 done, 1 errors found, 2 usage).

#include <sys/wait.h>

#include <cstdlib>

#include "pack_test.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/issue_title.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

// The order of the members matters: Run fills them by position, with standard error before
// standard output.
struct CommandResult {
  int status = -1;
  std::string err;
  std::string out;
};

class PackCommand : public ::testing::Test {
 protected:
  PackCommand() { WriteSourceFolder(source_, FixtureSections()); }

  CommandResult Run(const std::string& arguments) {
    const fs::path err = work_.path() / "stderr.txt";
    // The arguments reach the shell unquoted, so spaces separate them and a path among them must
    // hold none. Both output files are overwritten by the next run, which is why Run returns their
    // text and not their paths.
    const std::string command = std::string(VEL3_PACK) + " " + arguments + " >" +
                                (work_.path() / "stdout.txt").string() + " 2>" + err.string();
    const int raw = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit. Otherwise the status is -1, which no
    // exit status can equal, so the comparison in the test fails.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(err),
            ReadFile(work_.path() / "stdout.txt")};
  }

  std::string Source() const { return source_.path().string(); }
  std::string Issue() const { return issue_.string(); }

  IssueFolder source_;
  IssueFolder work_;
  fs::path issue_ = work_.path() / "issue";
};

TEST_F(PackCommand, BuildsAndChecksAnIssueWithoutAWord) {
  const CommandResult build = Run("build " + Source() + " " + Issue());
  EXPECT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(build.err, "");
  const CommandResult check = Run("check " + Issue());
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.err, "");
}

TEST_F(PackCommand, ABuildWithFaultsNamesThemAndFails) {
  std::vector<FixtureSection> sections = FixtureSections();
  sections[0].entries[0].title = std::string(31, 't');
  source_.Write("issue.toml", ManifestText(sections));
  const CommandResult build = Run("build " + Source() + " " + Issue());
  EXPECT_EQ(build.status, 1);
  // The whole of standard error is compared, so a second finding would fail the test as well as a
  // wrong position.
  EXPECT_EQ(build.err, (source_.path() / "issue.toml").string() +
                           ":7:9: error: the title has 31 characters, more than 30\n");
  EXPECT_FALSE(fs::exists(issue_));
}

TEST_F(PackCommand, ACheckFailsOnErrorsAndNotOnWarnings) {
  ASSERT_EQ(Run("build " + Source() + " " + Issue()).status, 0);
  std::string index = ReadFile(issue_ / "Vel3.Dat");
  // The old description has 13 characters; its line end stays in place, so the line numbers do not
  // move. At 70 characters it is one past the limit and brings a warning.
  index.replace(index.find("about intro 1"), 13, std::string(70, 'd'));
  // The unnamed stream is closed at the end of the statement, before the next command reads the
  // index.
  std::ofstream(issue_ / "Vel3.Dat", std::ios::binary | std::ios::trunc) << index;
  const CommandResult warned = Run("check " + Issue());
  EXPECT_EQ(warned.status, 0) << warned.err;
  EXPECT_NE(warned.err.find(":5: intro entry 1: warning: the description has 70 characters"),
            std::string::npos)
      << warned.err;

  // The long description is still there, so this run has a warning and an error, and the error
  // decides the status.
  fs::remove(issue_ / "Snarvo.Bin");
  const CommandResult failed = Run("check " + Issue());
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("Snarvo.Bin: bb5 entry 2: error: the content file is missing"),
            std::string::npos)
      << failed.err;
}

TEST_F(PackCommand, RendersAFileAndAFolderAsPng) {
  ASSERT_EQ(Run("build " + Source() + " " + Issue()).status, 0);
  // The eight bytes that open a PNG file. None of them is NUL, so the string takes the literal
  // whole.
  const std::string png_signature = "\x89PNG\r\n\x1A\n";
  for (const std::string& drawn :
       {(issue_ / "Tarq1.Bin").string(), (source_.path() / "art.ans").string(), Issue()}) {
    const fs::path picture = work_.path() / "picture.png";
    const CommandResult render = Run("render " + drawn + " " + picture.string());
    EXPECT_EQ(render.status, 0) << drawn << render.err;
    EXPECT_EQ(ReadFile(picture).substr(0, 8), png_signature) << drawn;
  }
}

// What each command says on standard output when it succeeds.
TEST_F(PackCommand, SaysWhatItDidInOneLine) {
  // Sixteen rounds of 2, 3 and 2 rows make 112, and the last two entries add 2 and 3, which gives
  // 117. At 160 bytes a row that is 18,720 bytes; the other 2,434 are the index.
  const CommandResult build = Run("build " + Source() + " " + Issue());
  // The sources give 2, 3 and 2 rows in turn; the bytes are every file written.
  EXPECT_EQ(build.out, "vel3-pack: packed 50 entries in 7 sections: 117 rows, 21,154 bytes\n")
      << build.err;
  std::uintmax_t written = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(issue_)) {
    // The marker that vel3-pack made the folder and the title for the web
    // site are not the reader's.
    if (file.path().filename() != tools::kMadeByMarker &&
        file.path().filename() != tools::kIssueTitleFileName)
      written += file.file_size();
  }
  EXPECT_EQ(written, 21154u);

  EXPECT_EQ(Run("check " + Issue()).out,
            "vel3-pack: checked 50 entries in 7 sections: no findings\n");
  const CommandResult listed = Run("check --entries " + Issue());
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')),
            "intro 1  Tarq1.Bin  \"intro entry 1\" by author 1, 2 rows");

  const fs::path picture = work_.path() / "picture.png";
  const std::string art = (source_.path() / "art.ans").string();
  struct Case {
    std::string options;
    std::string said;
  };
  // The size follows from the rows: 80 cells of 9 pixels are 720 wide, and a row is 16 high. The
  // default pads the 2 rows with 14 blank ones to 16, so 256 high; --rows all leaves the 2 rows,
  // 32 high.
  for (const Case& c : {
           Case{"", "all 2 rows and 14 blank rows of " + art +
                        " in the magazine's font, blinking cells in the phase that shows their "
                        "characters into " +
                        picture.string() + " (720x256)"},
           Case{"--rows all --font adapter --ice",
                "all 2 rows of " + art +
                    " in the adapter's own font, attribute bit 7 as bright backgrounds (iCE "
                    "colours) into " +
                    picture.string() + " (720x32)"},
       }) {
    const CommandResult render = Run("render " + c.options + " " + art + " " + picture.string());
    EXPECT_EQ(render.out, "vel3-pack: drew " + c.said + "\n") << c.options << render.err;
  }
}

TEST_F(PackCommand, WrongUseIsAUsageError) {
  // The test makes no a.ans, yet status 2 is expected and not 1, so a bad option has to be refused
  // before the missing input counts as an error.
  for (const char* arguments :
       {"", "build", "check", "frobnicate x", "render x", "render --rows 0 a.ans b.png",
        "render --rows some a.ans b.png", "render --font other a.ans b.png"})
    EXPECT_EQ(Run(arguments).status, 2) << arguments;
}

}  // namespace
}  // namespace vel3::pack_tests
