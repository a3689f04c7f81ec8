// How the vel3 process ends on the headless front end, for the ways out that
// the magazine's command tests do not already take (0, 2, 100, 106 and 255
// are theirs): the runtime errors of a magazine folder whose files are not
// what they should be, and a signal.
//
// Runtime errors that the magazine cannot meet, and why:
//   4    too many open files: every reader closes its file before it returns;
//   150+ device errors: only a failing host disk gives one (162, general
//        failure, which the DOS file tests cover with an unreadable file);
//   200  division by zero: the one division the input reaches, the viewer's
//        percentage, is not made for an entry of 0 rows.
//
// A signal on the headless front end meets no handler of vel3: it takes its
// default course, and the process ends by it.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include "magazine_test.h"
#include "support/file_contents.h"

namespace vel3::magazine_tests {
namespace {

struct ProcessEnd {
  int wait_status = -1;
  std::string out;
};

ProcessEnd RunHeadless(const IssueFolder& folder, std::string_view keys) {
  const std::filesystem::path out = folder.path() / "stdout.txt";
  const std::string command = std::string("'") + VEL3_EXECUTABLE + "' '" + folder.path().string() +
                              "' --keys '" + std::string(keys) + "' > '" + out.string() +
                              "' 2>/dev/null";
  return ProcessEnd{std::system(command.c_str()), vel3::testing::FileContents(out)};
}

bool IsReport(const std::string& out, int number) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::regex_match(out, std::regex(std::string("Runtime error ") + digits +
                                          " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
}

// Opening the first section reads the index.
constexpr std::string_view kOpenSection = "Space Enter";
// Opening its first entry shows the content file, and Esc three times ends.
constexpr std::string_view kReadFirstEntry = "Space Enter Enter Esc Esc Esc";

TEST(HeadlessWaysOut, AnIndexThatIsNoFileEndsWithTheErrorOfItsOpen) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& index)> make;
    int error;
  };
  const Case cases[] = {
      {"a folder", [](const auto& index) { std::filesystem::create_directory(index); }, 5},
      {"a pipe", [](const auto& index) { ASSERT_EQ(::mkfifo(index.c_str(), 0644), 0); }, 5},
      {"a link out of the folder",
       [](const auto& index) { std::filesystem::create_symlink("/etc/hostname", index); }, 3},
      {"a link to nothing",
       [](const auto& index) { std::filesystem::create_symlink("Nowhere.Dat", index); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IssueFolder folder;
    c.make(folder.path() / "Vel3.Dat");
    const ProcessEnd end = RunHeadless(folder, kOpenSection);
    ASSERT_TRUE(WIFEXITED(end.wait_status));
    EXPECT_EQ(WEXITSTATUS(end.wait_status), c.error);
    EXPECT_TRUE(IsReport(end.out, c.error)) << end.out;
  }
}

// The viewer answers a content file it cannot open with an empty page.
TEST(HeadlessWaysOut, AContentFileThatIsAPipeShowsAnEmptyPage) {
  IssueFolder folder;
  folder.WriteIndex(Section("intro", {{"T1", "A1", "D1", "10"}}) + Line("EOF"));
  ASSERT_EQ(::mkfifo((folder.path() / "Tarq1.Bin").c_str(), 0644), 0);
  const ProcessEnd end = RunHeadless(folder, kReadFirstEntry);
  ASSERT_TRUE(WIFEXITED(end.wait_status));
  EXPECT_EQ(WEXITSTATUS(end.wait_status), 0);
  EXPECT_EQ(end.out, "");
}

TEST(HeadlessWaysOut, ASignalEndsTheProcessByItsDefaultCourse) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal_number));
    IssueFolder folder;
    // vel3 waits in the open of its key script until the signal comes.
    const std::filesystem::path keys = folder.path() / "keys";
    ASSERT_EQ(::mkfifo(keys.c_str(), 0644), 0);
    const pid_t child = fork();
    if (child == 0) {
      const std::string folder_argument = folder.path().string();
      const std::string keys_argument = keys.string();
      execl(VEL3_EXECUTABLE, VEL3_EXECUTABLE, folder_argument.c_str(), "--keys-file",
            keys_argument.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
  }
}

}  // namespace
}  // namespace vel3::magazine_tests
