// How vel3 chooses its front end: the window when a display can be opened,
// otherwise the terminal when standard input and output are one, otherwise
// a message that says how to choose.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pty_run.h"

namespace vel3::frontends {
namespace {

namespace fs = std::filesystem;

// The environment variables that could show SDL a display. Without
// XDG_RUNTIME_DIR the Wayland client library complains on standard error.
const std::vector<std::string> kDisplayVariables{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                                 "XDG_RUNTIME_DIR"};

struct Outcome {
  int status = -1;
  std::string err;
};

// vel3 (the tests' small program in place of the magazine) with no display
// and with standard input and output that are no terminal.
Outcome Vel3WithoutDisplayOrTerminal(const std::string& arguments) {
  const fs::path err = fs::temp_directory_path() / ("vel3-choice-" + std::to_string(getpid()));
  std::string command = "env";
  for (const std::string& name : kDisplayVariables)
    command += " -u " + name;
  command += std::string(" '") + VEL3_TEST_RUN + "' '" + fs::temp_directory_path().string() + "' " +
             arguments + " </dev/null >/dev/null 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  std::ifstream file(err);
  Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
                  {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}};
  fs::remove(err);
  return outcome;
}

TEST(FrontEndChoice, WithNeitherADisplayNorATerminalTheMessageSaysHowToChoose) {
  const Outcome chosen = Vel3WithoutDisplayOrTerminal("");
  EXPECT_EQ(chosen.status, 64);
  for (const char* text : {"no front end can be opened", "--frontend window", "--frontend terminal",
                           "--frontend headless"}) {
    EXPECT_NE(chosen.err.find(text), std::string::npos) << chosen.err;
  }

  const Outcome window = Vel3WithoutDisplayOrTerminal("--frontend window");
  EXPECT_EQ(window.status, 64);
  EXPECT_NE(window.err.find("--frontend terminal"), std::string::npos) << window.err;

  const Outcome terminal = Vel3WithoutDisplayOrTerminal("--frontend terminal");
  EXPECT_EQ(terminal.status, 64);
  EXPECT_NE(terminal.err.find("not a terminal"), std::string::npos) << terminal.err;
}

TEST(FrontEndChoice, WithoutADisplayVel3sOwnMessageIsTheOnlyOne) {
  for (const char* arguments : {"", "--frontend window"}) {
    const Outcome chosen = Vel3WithoutDisplayOrTerminal(arguments);
    EXPECT_EQ(chosen.status, 64);
    EXPECT_EQ(chosen.err.rfind("vel3: ", 0), 0u) << "with '" << arguments << "': " << chosen.err;
    EXPECT_EQ(chosen.err.find('\n'), chosen.err.size() - 1)
        << "with '" << arguments << "': " << chosen.err;
  }
}

TEST(FrontEndChoice, WithoutADisplayATerminalIsUsed) {
  testing::PtyRun run(80, 25, {VEL3_TEST_RUN, fs::temp_directory_path().string()},
                      kDisplayVariables);
  // The program writes HELLO on row 2, which after its hardware scrolling
  // by one row is the screen's first.
  EXPECT_TRUE(run.wait_for_output(
      [](const std::string& output) { return output.find("HELLO") != std::string::npos; }));
  run.send("\x1b");
  const int status = run.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
  EXPECT_TRUE(testing::SameModes(run.modes(), run.initial_modes()));
}

}  // namespace
}  // namespace vel3::frontends
