// How the vel3 process ends on the terminal front end, through a
// pseudo-terminal: the exit status, and the terminal's modes afterwards,
// which must be exactly those it had before vel3 started, on every way out
// that lets a process do anything (SIGKILL does not).
//
// What vel3 does: it ends with 0 after the farewell screen, with the error
// number after a runtime error (the report follows once the terminal is
// given back), and with 255 after Ctrl+C (the reader's Ctrl-Break). SIGINT,
// SIGTERM and SIGHUP end the run as in every front end (its outputs finished,
// the terminal given back), SIGQUIT, a crash signal and every other signal
// that ends a process give the terminal back at once; then the signal takes
// its default course, so the process ends by that signal.
// On every way out the prompt starts on the line below the screen.

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "magazine_test.h"
#include "pty_run.h"
#include "terminal_interpreter.h"

namespace vel3::magazine_tests {
namespace {

using frontends::testing::PtyRun;
using frontends::testing::SameModes;
using frontends::testing::TerminalInterpreter;

constexpr int kColumns = 100;
constexpr int kRows = 30;

bool InRawMode(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO)) == 0;
}

// Types a key, then another one again and again until the process has
// ended, as a person would while the magazine runs its pictures in: keys
// typed during a transition are dropped, and how long the title, the menu
// and the exit sequence take is real time.
class Typist {
 public:
  Typist(PtyRun& run, std::string first, std::string again) {
    thread_ = std::thread([&run, first, again, this] {
      run.send(first);
      while (!done_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        run.send(again);
      }
    });
  }
  ~Typist() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

TEST(TerminalWaysOut, TheTerminalHasItsModesBackOnEveryWayOut) {
  struct Case {
    const char* way;
    bool with_index;
    // Keys to type (the first, then the second again and again), or a signal
    // to send.
    std::pair<std::string, std::string> keys;
    int signal_sent = 0;
    // The exit code, or the signal that ends the process.
    std::optional<int> exit_code = {};
    std::optional<int> ending_signal = {};
    std::string text_after = {};
  };
  const Case cases[] = {
      {"Esc on the menu", true, {" ", "\x1b"}, 0, 0},
      {"a missing index", false, {" ", "\r"}, 0, 2, {}, "Runtime error 002 at "},
      {"Ctrl+C", true, {"\x03", ""}, 0, 255},
      {"SIGINT", true, {}, SIGINT, {}, SIGINT},
      {"SIGTERM", true, {}, SIGTERM, {}, SIGTERM},
      {"SIGHUP", true, {}, SIGHUP, {}, SIGHUP},
      {"SIGQUIT", true, {}, SIGQUIT, {}, SIGQUIT},
      {"SIGSEGV", true, {}, SIGSEGV, {}, SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    IssueFolder folder;
    if (c.with_index)
      folder.WriteIndex(StandardIndex());
    PtyRun run(kColumns, kRows,
               {VEL3_EXECUTABLE, "--frontend", "terminal", folder.path().string()});
    // Until the reader has begun to paint, there is nothing but the modes to
    // give back.
    ASSERT_TRUE(run.wait_for_output(
        [](const std::string& output) { return output.find("\x1b[?7l") != std::string::npos; }));
    ASSERT_TRUE(run.wait_for_modes(InRawMode));
    int status = 0;
    if (c.signal_sent != 0) {
      run.signal(c.signal_sent);
      status = run.wait();
    } else {
      const Typist typist(run, c.keys.first, c.keys.second);
      status = run.wait();
    }
    if (c.exit_code) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == *c.exit_code) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == *c.ending_signal) << status;
    }
    EXPECT_TRUE(SameModes(run.modes(), run.initial_modes()));
    const std::string output = run.output();
    const std::size_t given_back = output.rfind("\x1b[?25h");
    ASSERT_NE(given_back, std::string::npos);
    EXPECT_NE(output.find(c.text_after, given_back), std::string::npos);
    // The screen takes the terminal's last 25 rows; the prompt starts on the
    // row below what it shows (its top row when it shows nothing), which
    // scrolls the terminal up by one when that is its last row.
    const std::size_t giving_back = output.rfind("\x18\x1b[0m\x1b[?7h");
    ASSERT_NE(giving_back, std::string::npos);
    TerminalInterpreter screen(kColumns, kRows);
    screen.feed(std::string_view(output).substr(0, giving_back));
    TerminalInterpreter terminal(kColumns, kRows);
    terminal.feed(std::string_view(output).substr(0, given_back));
    EXPECT_EQ(terminal.cursor_row(), std::clamp(screen.rows_in_use(), kRows - 25, kRows - 1));
    EXPECT_EQ(terminal.cursor_column(), 0);
  }
}

TEST(TerminalWaysOut, ASignalIgnoredWhenVel3StartsStaysIgnored) {
  IssueFolder folder;
  folder.WriteIndex(StandardIndex());
  const std::string command = std::string("trap '' PIPE USR1; exec '") + VEL3_EXECUTABLE +
                              "' --frontend terminal '" + folder.path().string() + "'";
  PtyRun run(80, 25, {"/bin/sh", "-c", command});
  ASSERT_TRUE(run.wait_for_output([](const std::string& output) { return !output.empty(); }));
  ASSERT_TRUE(run.wait_for_modes(InRawMode));
  run.signal(SIGPIPE);
  run.signal(SIGUSR1);
  run.signal(SIGTERM);
  const int status = run.wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(SameModes(run.modes(), run.initial_modes()));
}

TEST(TerminalColoursChosen, ColoursOptionOverridesWhatTheTerminalAnnounces) {
  struct Case {
    const char* kind;
    // The kinds of colour sequence it may send.
    std::set<std::string> allowed;
  };
  const Case cases[] = {{"16", {"8", "bright"}}, {"256", {"256"}}, {"8", {"8"}}};
  const auto coloured = [](const std::string& output) {
    TerminalInterpreter terminal(80, 25);
    terminal.feed(output);
    return !terminal.colour_kinds().empty();
  };
  IssueFolder folder;
  folder.WriteIndex(StandardIndex());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string command = std::string("COLORTERM=truecolor exec '") + VEL3_EXECUTABLE +
                                "' --frontend terminal --colours " + c.kind + " '" +
                                folder.path().string() + "'";
    PtyRun run(80, 25, {"/bin/sh", "-c", command});
    ASSERT_TRUE(run.wait_for_output(coloured));
    run.signal(SIGTERM);
    run.wait();
    TerminalInterpreter terminal(80, 25);
    terminal.feed(run.output());
    EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
    for (const std::string& kind : terminal.colour_kinds())
      EXPECT_EQ(c.allowed.count(kind), 1u) << kind;
  }
}

TEST(TerminalWaysOut, AnOutputThatCannotBeWrittenEndsWith74AndTheTerminalBack) {
  struct Case {
    const char* way;
    // The shell's words before vel3 and its --record target.
    std::string before;
    std::string target;
  };
  IssueFolder folder;
  folder.WriteIndex(StandardIndex());
  const Case cases[] = {
      {"--record into a pipe whose reader has gone", "exec 3> >(exit 0); sleep 0.2;", "/dev/fd/3"},
      {"--record under a file-size limit", "ulimit -f 1;", (folder.path() / "big.gif").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const std::string command = c.before + " exec '" + VEL3_EXECUTABLE +
                                "' --frontend terminal --record '" + c.target + "' '" +
                                folder.path().string() + "'";
    PtyRun run(kColumns, kRows, {"/bin/bash", "-c", command});
    // The recording fails within the title's first frames.
    const int status = run.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 74) << status;
    EXPECT_TRUE(SameModes(run.modes(), run.initial_modes()));
    const std::string output = run.output();
    const std::size_t given_back = output.rfind("\x1b[?25h");
    ASSERT_NE(given_back, std::string::npos);
    TerminalInterpreter terminal(kColumns, kRows);
    terminal.feed(std::string_view(output).substr(0, given_back + 6));
    EXPECT_TRUE(terminal.wrapping());
    EXPECT_TRUE(terminal.cursor_visible());
  }
}

}  // namespace
}  // namespace vel3::magazine_tests
