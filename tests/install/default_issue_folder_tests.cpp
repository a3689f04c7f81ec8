// Which issue vel3 reads when it is given no folder: the current folder's, or
// else the one installed beside the executable.

#include "app/issue_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace vel3::app {
namespace {

namespace fs = std::filesystem;

enum class Expected { kCurrent, kInstalled };

struct FolderCase {
  const char* name;
  // What the current folder holds: an index file by this name, or a folder.
  const char* current_index = nullptr;
  // Looked at only when current_index is set.
  bool current_index_is_folder = false;
  bool installed_index = false;
  bool executable_known = true;
  Expected expected = Expected::kCurrent;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const FolderCase& folder_case, std::ostream* out) {
  *out << folder_case.name;
}

class DefaultIssueFolderTest : public testing::TestWithParam<FolderCase> {
 protected:
  // The process id and the case name keep runs side by side out of each other's folders, and
  // remove_all clears what an interrupted run left. The installed folder is not made here, so that
  // a case can do without it.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("vel3-default-issue-" + std::to_string(getpid()) + "-" + GetParam().name);
    fs::remove_all(root_);
    fs::create_directories(current());
    fs::create_directories(prefix() / "bin");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path current() const { return root_ / "current"; }
  fs::path prefix() const { return root_ / "prefix"; }
  // Folds any ".." by text alone, so it works before the folder exists. Paths compare by their
  // parts, so the chosen folder must come back in this same form.
  fs::path installed() const {
    return (prefix() / "bin" / VEL3_ISSUE_FROM_BINDIR).lexically_normal();
  }

 private:
  fs::path root_;
};

TEST_P(DefaultIssueFolderTest, ReadsTheCurrentIssueOrElseTheInstalledOne) {
  const FolderCase& folder_case = GetParam();
  if (folder_case.current_index != nullptr) {
    if (folder_case.current_index_is_folder)
      fs::create_directory(current() / folder_case.current_index);
    else
      std::ofstream(current() / folder_case.current_index) << "arti\r\n";
  }
  if (folder_case.installed_index) {
    fs::create_directories(installed());
    std::ofstream(installed() / "Vel3.Dat") << "arti\r\n";
  }
  // Just a path: no file is put there. An empty path stands for an executable that could not be
  // found.
  const fs::path executable = folder_case.executable_known ? prefix() / "bin" / "vel3" : fs::path();

  const fs::path chosen = DefaultIssueFolder(current(), executable);
  EXPECT_EQ(chosen, folder_case.expected == Expected::kCurrent ? current() : installed());
}

// Fields left out keep their defaults, so NeitherIndex and ExecutableUnknown expect the current
// folder. The names become test names and folder names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultIssueFolderTest,
    testing::Values(
        FolderCase{.name = "CurrentIndex", .current_index = "Vel3.Dat", .installed_index = true},
        FolderCase{.name = "CurrentIndexInAnotherCase",
                   .current_index = "VEL3.DAT",
                   .installed_index = true},
        FolderCase{.name = "FolderNamedLikeTheIndex",
                   .current_index = "Vel3.Dat",
                   .current_index_is_folder = true,
                   .installed_index = true,
                   .expected = Expected::kInstalled},
        FolderCase{
            .name = "NoCurrentIndex", .installed_index = true, .expected = Expected::kInstalled},
        FolderCase{.name = "NeitherIndex"},
        FolderCase{
            .name = "ExecutableUnknown", .installed_index = true, .executable_known = false}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(RunningExecutable, IsThisTestProgram) {
  // The name of the test program itself; renaming its build target means changing it here.
  EXPECT_EQ(RunningExecutable().filename(), "install_tests");
}

}  // namespace
}  // namespace vel3::app
