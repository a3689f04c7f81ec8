/*
 * Runs the built text-art command as a child process through the shell and checks its exit code,
 * its error output and the files it writes. Each test works in a folder of its own, which SetUp
 * makes and TearDown removes. Run and Write both rely on that folder, and the table of exit cases
 * at the end uses the same fixture with one command line per case.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The compiler joins the two literals, so the macro has to expand to a quoted string.
const std::string kFixture = VEL3_TEXTART_FIXTURES "/picture.txt";

struct CommandRun {
  int exit_code = -1;
  std::string error_output;
};

// Gives an empty string when the file cannot be opened, so a missing file looks the same as an
// empty one.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextArtCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    directory_ =
        fs::temp_directory_path() / ("textart_command_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterised test has a slash in its name, as in GivesTheCode/help, so there can be two
    // levels to create.
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = directory_ / name;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before a command reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  CommandRun Run(const std::string& arguments) {
    const fs::path errors = directory_ / "stderr.txt";
    // The command and the error path are quoted but the arguments are not: the shell splits them,
    // and a case that needs a space in one brings its own quotes.
    const std::string command = std::string("\"") + VEL3_TEXTART_COMMAND + "\" " + arguments +
                                " >/dev/null 2>\"" + errors.string() + "\"";
    const int status = std::system(command.c_str());
    // Anything but a normal exit becomes -1, a code that no test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(errors)};
  }

  fs::path directory_;
};

// A row is 80 cells of a character and an attribute byte. An empty source has no rows, and a final
// newline ends the last row without opening another, so "a\nb\nc\n\n" has 4, the blank one
// included.
TEST_F(TextArtCommand, RowsWritesOneHundredAndSixtyBytesPerLine) {
  for (const auto& [source, rows] :
       {std::pair<std::string, int>{"", 0}, {"|04a\n", 1}, {"a\nb\nc\n\n", 4}}) {
    const fs::path in = Write("art.txt", source);
    const fs::path out = directory_ / "art.bin";
    ASSERT_EQ(Run("rows " + in.string() + " " + out.string()).exit_code, 0) << source;
    EXPECT_EQ(fs::file_size(out), 160u * rows) << source;
  }
}

TEST_F(TextArtCommand, PictureWritesTheCppSource) {
  const fs::path out = directory_ / "picture.cpp";
  ASSERT_EQ(Run("picture " + kFixture + " " + out.string() +
                " --namespace vel3::resources --name MenuScreen")
                .exit_code,
            0);
  const std::string text = ReadAll(out);
  EXPECT_NE(text.find("namespace vel3::resources {"), std::string::npos);
  // 16006 is 6 header bytes and 100 rows of 160 bytes.
  EXPECT_NE(text.find("const std::array<std::uint8_t, 16006> MenuScreen = {"), std::string::npos);
}

// The shaded block takes three bytes in UTF-8 but counts as one column, which puts the bar at 2:2.
// A failed conversion must leave no output file.
TEST_F(TextArtCommand, FaultInTheSourceExitsOneWithItsPosition) {
  const fs::path in = Write("bad.txt", "ok\n░|7x\n");
  const fs::path out = directory_ / "bad.bin";
  const CommandRun run = Run("rows " + in.string() + " " + out.string());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.error_output, in.string() +
                                  ":2:2: bad colour code \"|7x\": a bar takes two "
                                  "digits (|00-|23) or a second bar (||)\n");
  EXPECT_FALSE(fs::exists(out));
}

struct ExitCase {
  std::string what;
  std::string arguments;  // {dir} stands for the test's own folder
  int exit_code;
  std::string error_output;  // a part of it
};

// GoogleTest finds this by argument lookup and prints the description in place of the raw bytes of
// the case.
void PrintTo(const ExitCase& exit_case, std::ostream* out) {
  *out << exit_case.what;
}

class TextArtCommandExit : public TextArtCommand, public testing::WithParamInterface<ExitCase> {};

TEST_P(TextArtCommandExit, GivesTheCode) {
  // One row more than a picture may have; written for every case, though only "picture too long"
  // reads it.
  Write("long.txt", std::string(101, '\n'));
  std::string arguments = GetParam().arguments;
  // Replaces each {dir} in turn until none is left.
  for (std::size_t at; (at = arguments.find("{dir}")) != std::string::npos;) {
    arguments.replace(at, 5, directory_.string());
  }
  const CommandRun run = Run(arguments);
  EXPECT_EQ(run.exit_code, GetParam().exit_code) << run.error_output;
  // An empty expected text is found in any output, so such a case checks the code alone.
  EXPECT_NE(run.error_output.find(GetParam().error_output), std::string::npos) << run.error_output;
}

const std::string kPictureOptions = " --namespace a::b --name Pic";

// Faults in the command line give 2, faults in a source or with a file give 1. The unwritable
// outputs lie in folders that are never created.
INSTANTIATE_TEST_SUITE_P(
    Table, TextArtCommandExit,
    testing::Values(
        ExitCase{"help", "--help", 0, ""},
        ExitCase{"no subcommand", "", 2, "A subcommand is required"},
        ExitCase{"unknown subcommand", "draw x y", 2, "A subcommand is required"},
        ExitCase{"rows without output", "rows " + kFixture, 2, "OUT.bin is required"},
        ExitCase{"picture without namespace", "picture " + kFixture + " {dir}/p.cpp --name Pic", 2,
                 "--namespace is required"},
        ExitCase{"bad namespace",
                 "picture " + kFixture + " {dir}/p.cpp --namespace 'a b' --name Pic", 2,
                 "a b is not a C++ namespace"},
        ExitCase{"bad name", "picture " + kFixture + " {dir}/p.cpp --namespace a --name 9p", 2,
                 "9p is not a C++ identifier"},
        ExitCase{"missing source", "rows {dir}/none.txt {dir}/o.bin", 1,
                 "none.txt: cannot read: No such file"},
        ExitCase{"picture too long", "picture {dir}/long.txt {dir}/p.cpp" + kPictureOptions, 1,
                 "long.txt:101:1: a picture has at most 100 rows"},
        ExitCase{"render", "render " + kFixture + " {dir}/p.png --font adapter", 0, ""},
        ExitCase{"unknown font", "render " + kFixture + " {dir}/p.png --font vga", 2, "--font"},
        ExitCase{"unwritable picture", "render " + kFixture + " {dir}/no/p.png", 1, "p.png"},
        ExitCase{"unwritable output", "rows " + kFixture + " {dir}/no/such/dir/o.bin", 1,
                 "o.bin: No such file or directory"}),
    [](const testing::TestParamInfo<ExitCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name.
      return vel3::tools::TestName(info.param.what);
    });

}  // namespace
