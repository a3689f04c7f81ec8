// vel3 started as a board's door: with --frontend terminal on a socket or a
// pipe instead of a terminal, the bytes that come are its keys and the
// terminal is of the size --terminal-size gives (80x25 by default).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "terminal_interpreter.h"

namespace vel3::frontends {
namespace {

namespace fs = std::filesystem;

// Long enough for the screen of a program that waits for a key to have come.
constexpr auto kSettled = std::chrono::seconds(2);

struct DoorRun {
  int status = -1;
  std::string output;
  // What came until the keys were sent: the screen before the end, which
  // puts the prompt's line below it.
  std::string shown;
};

// Runs vel3 (the tests' small program in place of the magazine) on one end
// of a socket pair, or on two pipes, with no display; reads what it sends
// until HELLO has come, then sends `keys` (none: hangs up), and reads on
// until it ends.
DoorRun RunAsDoor(bool on_a_socket, const std::vector<std::string>& options,
                  const std::string& keys) {
  int to_door[2];
  int from_door[2];
  if (on_a_socket) {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, to_door), 0);
    from_door[0] = dup(to_door[0]);
    from_door[1] = dup(to_door[1]);
  } else {
    EXPECT_EQ(pipe2(to_door, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(from_door, O_CLOEXEC), 0);
  }
  std::vector<std::string> arguments{VEL3_TEST_RUN, fs::temp_directory_path().string(),
                                     "--frontend", "terminal"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const pid_t pid = fork();
  if (pid == 0) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"})
      unsetenv(name);
    // The socket's other end is the door's both ways.
    dup2(on_a_socket ? to_door[1] : to_door[0], STDIN_FILENO);
    dup2(from_door[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  const int write_fd = on_a_socket ? to_door[0] : to_door[1];
  const int read_fd = from_door[0];
  for (const int fd : {to_door[0], to_door[1], from_door[0], from_door[1]}) {
    if (fd != write_fd && fd != read_fd)
      close(fd);
  }
  DoorRun run;
  bool keys_sent = false;
  std::optional<std::chrono::steady_clock::time_point> hello_came;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    pollfd readable{read_fd, POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) {
      if (keys_sent || !hello_came)
        continue;
    }
    char bytes[4096];
    const ssize_t count =
        (readable.revents & (POLLIN | POLLHUP)) != 0 ? read(read_fd, bytes, sizeof bytes) : 0;
    if ((readable.revents & (POLLIN | POLLHUP)) != 0 && count <= 0)
      break;
    run.output.append(bytes, static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    if (!hello_came && run.output.find("HELLO") != std::string::npos) {
      hello_came = std::chrono::steady_clock::now();
    }
    // A door's reader is asked where its cursor is before the first screen;
    // one that does not answer gets the screens after that as they come,
    // once the question is given up on.
    if (!keys_sent && hello_came && std::chrono::steady_clock::now() - *hello_came > kSettled) {
      run.shown = run.output;
      if (keys.empty())
        on_a_socket ? shutdown(write_fd, SHUT_WR) : close(write_fd);
      else
        EXPECT_EQ(write(write_fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
      keys_sent = true;
    }
  }
  if (on_a_socket || !keys.empty())
    close(write_fd);
  close(read_fd);
  waitpid(pid, &run.status, 0);
  return run;
}

TEST(Door, OnASocketOrAPipeTheBytesThatComeAreTheKeys) {
  struct Case {
    const char* name;
    bool on_a_socket;
    std::string keys;
    int exit_code;
  };
  // The program ends with 7 for Esc and 3 for any other key.
  const Case cases[] = {
      {"a lone ESC on a socket is Esc", true, "\x1b", 7},
      {"a lone ESC on a pipe is Esc", false, "\x1b", 7},
      {"CR LF on a socket is one key", true, "\r\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DoorRun run = RunAsDoor(c.on_a_socket, {}, c.keys);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), c.exit_code);
    testing::TerminalInterpreter terminal(80, 25);
    terminal.feed(run.shown);
    EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
    // The program scrolls its rows up by one in hardware: HELLO is the
    // screen's first row, and the 80x25 screen the whole terminal.
    EXPECT_EQ(terminal.row_text(0).substr(0, 5), "HELLO");
  }
}

TEST(Door, TheTerminalIsOfTheSizeGiven) {
  const DoorRun run = RunAsDoor(true, {"--terminal-size", "100x30"}, "\x1b");
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 7);
  testing::TerminalInterpreter terminal(100, 30);
  terminal.feed(run.shown);
  EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
  // At the bottom of the terminal, centred across it.
  EXPECT_EQ(terminal.row_text(5).substr(10, 5), "HELLO");
  EXPECT_EQ(terminal.row_text(4).substr(10, 5), "     ");
  EXPECT_EQ(terminal.row_text(5).substr(9, 1), " ");
}

TEST(Door, ACallerWhoHangsUpEndsTheReader) {
  for (const bool on_a_socket : {true, false}) {
    SCOPED_TRACE(on_a_socket ? "on a socket" : "on a pipe");
    const DoorRun run = RunAsDoor(on_a_socket, {}, "");
    // Nobody is left to read: the reader ends as after Ctrl-Break, at once.
    EXPECT_TRUE(WIFEXITED(run.status)) << run.status;
  }
}

}  // namespace
}  // namespace vel3::frontends
