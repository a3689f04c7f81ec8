// An output file: the old file stays until the new one is complete, and a
// link, a device or a folder at the name is never replaced.

#include "output/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "output/temporary_files.h"
#include "support/file_contents.h"

namespace vel3::output {
namespace {

namespace fs = std::filesystem;

// Runs output files through a real folder on disk and checks what is left there. Each test gets
// its own folder, made before its body and removed with all its contents after it. A test puts an
// old file or leftovers in place, writes through OutputFile or WriteOutputFile, then compares the
// target's contents and often the folder's whole listing, where a stray temporary would show as an
// extra name. Two tests also fork, to get the id of an ended process and to let a signal end a
// writer without ending the test run.
class OutputFileTest : public ::testing::Test {
 protected:
  OutputFileTest() {
    std::random_device seed;
    // The random suffix keeps runs apart: create_directories accepts a folder that already exists,
    // so a shared name would mix their files.
    folder_ = fs::temp_directory_path() / ("vel3-output-" + std::to_string(seed()));
    fs::create_directories(folder_);
  }
  ~OutputFileTest() override { fs::remove_all(folder_); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order; sorting lets tests compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(OutputFileTest, TheOldFileStaysUntilTheNewOneIsCommitted) {
  const fs::path target = folder_ / "out.txt";
  std::ofstream(target) << "old";
  std::string error;
  auto file = OutputFile::Open(target, error);
  ASSERT_TRUE(file) << error;
  file->write(std::string(100'000, 'n'));
  EXPECT_EQ(testing::FileContents(target), "old");
  EXPECT_EQ(file->commit(), "");
  EXPECT_EQ(testing::FileContents(target), std::string(100'000, 'n'));
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(OutputFileTest, AnUncommittedFileLeavesNothingBehind) {
  const fs::path target = folder_ / "out.txt";
  std::ofstream(target) << "old";
  {
    // The inner scope destroys the file uncommitted, so the checks below it see what its
    // destructor leaves.
    std::string error;
    auto file = OutputFile::Open(target, error);
    ASSERT_TRUE(file) << error;
    file->write(std::string(100'000, 'n'));
  }
  EXPECT_EQ(testing::FileContents(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(OutputFileTest, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  fs::create_directories(folder_ / "real");
  std::ofstream(folder_ / "real" / "out.txt") << "old";
  // The link's text is relative, so it resolves from the link's own folder, not from the working
  // directory.
  fs::create_symlink("real/out.txt", folder_ / "link.txt");
  EXPECT_EQ(WriteOutputFile(folder_ / "link.txt", "new"), "");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_EQ(testing::FileContents(folder_ / "real" / "out.txt"), "new");
}

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0)
    _exit(0);
  // Reaping the child matters: until then it is a zombie whose id still counts as a process.
  waitpid(child, nullptr, 0);
  return child;
}

// What a process killed while it wrote (SIGKILL, a power cut) left behind goes
// once its process has ended; a live process's, and other outputs', stay.
TEST_F(OutputFileTest, OpeningRemovesTheTemporariesOfEndedProcessesBesideTheTarget) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string living = std::to_string(getppid());
  // Each name differs from a removable one in one part at most: the last number, the process, the
  // output's name, or an id that is no number. The last is spelled as a std::string because all
  // items of the braced list must have one type.
  for (const std::string& name :
       {".out.png.part-" + ended + "-0", ".out.png.part-" + ended + "-7",
        ".out.png.part-" + living + "-0", ".other.png.part-" + ended + "-0",
        std::string(".out.png.part-x-0")}) {
    std::ofstream(folder_ / name) << "half";
  }
  std::string error;
  const std::unique_ptr<OutputFile> file = OutputFile::Open(folder_ / "out.png", error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->commit(), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{".other.png.part-" + ended + "-0",
                                               ".out.png.part-" + living + "-0",
                                               ".out.png.part-x-0", "out.png"}));
}

// A signal that ends the process removes the temporary of an output it was
// writing; the old file stays.
TEST_F(OutputFileTest, ASignalThatEndsTheProcessRemovesItsTemporary) {
  std::ofstream(folder_ / "out.png") << "old";
  const pid_t child = fork();
  if (child == 0) {
    // Called in the child only, so the test process keeps its own signal handling.
    RemoveTemporariesOnSignals(CoveredSignals::kAll);
    std::string error;
    const std::unique_ptr<OutputFile> file = OutputFile::Open(folder_ / "out.png", error);
    file->write("half written");
    // Death by signal runs no destructors, so the file object cannot remove the temporary here.
    // The _exit below is reached only if the signal did not end the child, and WIFSIGNALED is then
    // false.
    raise(SIGUSR1);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << status;
  EXPECT_EQ(Names(), std::vector<std::string>{"out.png"});
  EXPECT_EQ(vel3::testing::FileContents(folder_ / "out.png"), "old");
}

TEST_F(OutputFileTest, AFolderOrAMissingFolderIsAnErrorNamingTheTarget) {
  fs::create_directories(folder_ / "taken");
  for (const fs::path& target : {folder_ / "taken", folder_ / "missing" / "out.txt"}) {
    SCOPED_TRACE(target.string());
    const std::string error = WriteOutputFile(target, "x");
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // system's reason open.
    EXPECT_EQ(error.rfind("cannot write " + target.string() + ": ", 0), 0u) << error;
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "taken"));
}

TEST_F(OutputFileTest, ADeviceIsWrittenDirectly) {
  EXPECT_EQ(WriteOutputFile("/dev/null", "x"), "");
  // /dev/full opens normally and fails writes for lack of space, so the error comes from writing,
  // not opening.
  EXPECT_EQ(WriteOutputFile("/dev/full", "x"), "cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace vel3::output
