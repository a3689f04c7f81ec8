// The magazine as the vel3 command runs it: a process of its own, with the
// issue folder as its argument, a key script, its exit status and what it
// writes to its standard output.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "magazine_test.h"

namespace vel3::magazine_tests {
namespace {

struct CommandOutcome {
  // Stays -1 unless the shell started by std::system ends normally, so no expected status can
  // match by accident.
  int exit_status = -1;
  std::string out;
  std::string dump;
};

// A file that cannot be opened reads as an empty string. Binary mode keeps CR LF as written.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The key script goes in double quotes because it may itself hold quoted characters such as 'x'.
// Both output files lie in the issue folder and vanish with it, so their contents are copied into
// the outcome.
CommandOutcome RunVel3(const IssueFolder& folder, std::string_view keys) {
  const std::filesystem::path out = folder.path() / "stdout.txt";
  const std::filesystem::path dump = folder.path() / "cells.bin";
  const std::string command = std::string("'") + VEL3_EXECUTABLE + "' '" + folder.path().string() +
                              "' --keys \"" + std::string(keys) + "\" --dump '" + dump.string() +
                              "' > '" + out.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  CommandOutcome outcome;
  if (WIFEXITED(status))
    outcome.exit_status = WEXITSTATUS(status);
  outcome.out = ReadFile(out);
  outcome.dump = ReadFile(dump);
  return outcome;
}

// "Runtime error ", three digits, " at ", a location, "." and CR LF.
void ExpectRuntimeError(const CommandOutcome& outcome, int number) {
  EXPECT_EQ(outcome.exit_status, number);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  // 33 is 14 for the opening words, 3 digits, 4 for " at ", a 9-character location with its colon
  // in the middle, and 3 for the ending. The assertion returns early, which keeps the index and
  // substr below within range.
  ASSERT_EQ(outcome.out.size(), 33u) << outcome.out;
  EXPECT_EQ(outcome.out.substr(0, 21), "Runtime error " + std::string(digits) + " at ");
  EXPECT_EQ(outcome.out[25], ':');
  EXPECT_EQ(outcome.out.substr(30), ".\r\n");
}

TEST(MagazineCommand, EndsWithRuntimeError2WhenTheIndexIsMissing) {
  IssueFolder folder;
  ExpectRuntimeError(RunVel3(folder, "Space Enter"), 2);
}

TEST(MagazineCommand, EndsWithRuntimeError106OnAWordAsTheLength) {
  IssueFolder folder;
  folder.WriteIndex(Section("intro", {{"T1", "A1", "D1", "forty"}}) + Line("EOF"));
  ExpectRuntimeError(RunVel3(folder, "Space Enter Enter"), 106);
}

TEST(MagazineCommand, EndsWithRuntimeError100OnAPartialRow) {
  IssueFolder folder;
  folder.WriteIndex(Section("intro", {{"T1", "A1", "D1", "10"}}) + Line("EOF"));
  // Makes 1680 bytes: ten rows of 160 and half a row more, which the length of 10 in the index
  // does not mention.
  folder.Write("Tarq1.Bin", ContentFile(10, 80));
  ExpectRuntimeError(RunVel3(folder, "Space Enter Enter"), 100);
}

TEST(MagazineCommand, EndsWith255AfterCtrlBreak) {
  IssueFolder folder;
  const CommandOutcome outcome = RunVel3(folder, "Space Ctrl-Break");
  EXPECT_EQ(outcome.exit_status, 255);
  EXPECT_EQ(outcome.out, "");
}

TEST(MagazineCommand, EndsWith0OnTheFarewellScreen) {
  IssueFolder folder;
  // Esc leaves from the menu before a section is opened, so the missing index does no harm here.
  const CommandOutcome outcome = RunVel3(folder, "Space Esc");
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.out, "");
  const std::uint8_t* farewell = resources::FirstTextPage(resources::ExitScreen).data();
  // The explicit length keeps zero bytes from cutting the text short, and a missing dump fails
  // because it reads as empty.
  EXPECT_EQ(outcome.dump, std::string(reinterpret_cast<const char*>(farewell), 4000));
}

}  // namespace
}  // namespace vel3::magazine_tests
