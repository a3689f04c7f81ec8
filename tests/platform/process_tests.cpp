// Whole processes: how a program's end looks from outside (standard output,
// standard error and the exit status of the process).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct ProcessResult {
  // Stays -1 when the process could not be started or did not exit normally, a value no real exit
  // status can have.
  int exit_status = -1;
  std::string out;
  std::string err;
};

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class ProcessTest : public ::testing::Test {
 protected:
  // Two random numbers in the name keep tests that run at the same time out of each other's
  // folders.
  ProcessTest() {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("vel3-process-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
  }
  ~ProcessTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Runs the test program `name` on the magazine folder with further options.
  ProcessResult RunProcess(const std::string& name, const std::string& options) {
    const std::filesystem::path err_file = folder_ / "stderr.txt";
    // The shell splits this line: the paths are in single quotes so that blanks in them survive,
    // while options stays unquoted so that it can hold several arguments. Standard error goes to a
    // file because popen's pipe carries standard output alone.
    const std::string command = std::string("'") + PLATFORM_PROCESS_PROGRAM + "' " + name + " '" +
                                folder_.string() + "' " + options + " 2>'" + err_file.string() +
                                "'";
    ProcessResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
      return result;
    char buffer[256];
    std::size_t count = 0;
    // The buffer has no terminating zero, so exactly count bytes are appended. fread gives 0 once
    // the process has closed its end.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      result.out.append(buffer, count);
    // pclose waits for the process to end, so the error file is complete when it is read below.
    const int status = pclose(pipe);
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadWhole(err_file);
    return result;
  }

  std::filesystem::path folder_;
};

TEST_F(ProcessTest, EndProgramEndsTheProcessWithItsCodeAndWritesNothing) {
  const ProcessResult result = RunProcess("end-program", "--frontend headless");
  EXPECT_EQ(result.exit_status, 7);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

TEST_F(ProcessTest, ARuntimeErrorReportsOnStandardOutputAndExplainsOnStandardError) {
  const ProcessResult result = RunProcess("runtime-error", "--frontend headless");
  EXPECT_EQ(result.exit_status, 2);
  // Only the shape of the segment:offset address is checked, since its digits depend on the build.
  // The report ends in CR LF, whereas the explanation on standard error ends in a bare line feed.
  EXPECT_TRUE(std::regex_match(result.out,
                               std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << result.out;
  EXPECT_EQ(result.err,
            "vel3: Vel3.Dat: file not found in the magazine folder (runtime error 2)\n");
  // The same build gives the same location every time.
  EXPECT_EQ(RunProcess("runtime-error", "--frontend headless").out, result.out);
}

TEST_F(ProcessTest, CtrlBreakEndsWithCaretCOnTheScreenAndExitStatus255) {
  const std::filesystem::path dump = folder_ / "screen.cells";
  const ProcessResult result =
      RunProcess("ctrl-break", "--keys Ctrl-Break --dump '" + dump.string() + "'");
  EXPECT_EQ(result.exit_status, 255);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  const std::string cells = ReadWhole(dump);
  // 80 columns * 25 rows * 2 bytes. This is an ASSERT because the indexing below would run past
  // the end of a shorter dump.
  ASSERT_EQ(cells.size(), 4000u);
  // The program put the cursor at column 1, row 5, so the caret is at 4 * 160 = 640 and the C one
  // cell on, at 642. The odd offsets hold attributes.
  const std::size_t row5 = 4 * 160;
  EXPECT_EQ(cells[row5], '^');
  EXPECT_EQ(cells[row5 + 2], 'C');
}

}  // namespace
