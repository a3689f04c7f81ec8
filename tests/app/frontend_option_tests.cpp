// --frontend is read once into the front end it names, by that name alone.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace vel3::app {
namespace {

// The command line of `arguments` after "vel3", read into a CommandLine.
CommandLine Read(std::vector<const char*> arguments, std::string& errors) {
  // Argument 0 is the program's own name, so the arguments under test start at index 1, as in a
  // real argv.
  arguments.insert(arguments.begin(), "vel3");
  arguments.push_back(".");
  CommandLine command_line;
  std::ostringstream out;
  std::ostringstream err;
  // An empty status means that parsing succeeded and the run may go on; a value is an exit status,
  // such as the 64 for an unknown name below.
  const std::optional<int> status = ParseCommandLine(static_cast<int>(arguments.size()),
                                                     arguments.data(), command_line, out, err);
  // Copied before the check, so that a failed check prints what the parser wrote.
  errors = err.str();
  EXPECT_FALSE(status) << errors;
  return command_line;
}

TEST(FrontendOption, EachNameReadsAsItsFrontEndAndBack) {
  struct Case {
    const char* name;
    FrontEndKind kind;
  };
  const Case cases[] = {
      {"window", FrontEndKind::kWindow},
      {"terminal", FrontEndKind::kTerminal},
      {"text", FrontEndKind::kText},
      {"headless", FrontEndKind::kHeadless},
  };
  for (const Case& c : cases) {
    std::string errors;
    // Read starts from a fresh CommandLine, so a kind left by the case before cannot satisfy the
    // check.
    const CommandLine command_line = Read({"--frontend", c.name}, errors);
    EXPECT_EQ(command_line.front_end, c.kind) << c.name;
    EXPECT_EQ(FrontEndName(c.kind), c.name);
  }
}

TEST(FrontendOption, NoneNamedLeavesTheChoiceOpen) {
  std::string errors;
  EXPECT_EQ(Read({}, errors).front_end, std::nullopt);
}

TEST(FrontendOption, AnUnknownNameIsAUsageErrorThatListsTheNames) {
  const char* arguments[] = {"vel3", "--frontend", "teletype", "."};
  CommandLine command_line;
  std::ostringstream out;
  std::ostringstream err;
  // The message is compared whole, so adding, renaming or reordering a front end changes the text
  // expected here.
  EXPECT_EQ(ParseCommandLine(4, arguments, command_line, out, err), 64);
  EXPECT_EQ(err.str(),
            "vel3: --frontend: teletype not in {window,terminal,text,headless}\n"
            "Run vel3 --help for the options.\n");
  // A refused name leaves the field empty, as it was before parsing.
  EXPECT_EQ(command_line.front_end, std::nullopt);
}

}  // namespace
}  // namespace vel3::app
