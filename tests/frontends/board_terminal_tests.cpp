// The magazine read in a board's terminal (CP437, ANSI art's colours): the
// bytes vel3 sends, read as a CP437 terminal reads them, show at every stop
// of a whole reading what a headless run of the same keys shows, and at its
// end exactly the cells and colours of the headless run's dump.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "frontends/terminal/terminal_charset.h"
#include "machine/text_colours.h"
#include "pty_run.h"
#include "terminal_interpreter.h"

namespace vel3::frontends {
namespace {

namespace fs = std::filesystem;

using Dump = std::array<std::uint8_t, 4000>;

// The README's road: the title, the main menu, the first section's list, its
// first article, and back out through the farewell.
const std::vector<std::string> kRoad{"Space", "Down", "Enter", "Enter", "Esc", "Esc", "Esc"};

// The cells a headless run of `keys` leaves.
Dump HeadlessDump(const std::string& keys) {
  const fs::path file = fs::temp_directory_path() / ("vel3-board-" + std::to_string(getpid()));
  const std::string command = std::string("'") + VEL3_EXECUTABLE + "' --keys '" + keys +
                              "' --dump '" + file.string() + "' '" + VEL3_ISSUE_FOLDER +
                              "' 2>/dev/null";
  [[maybe_unused]] const int status = std::system(command.c_str());
  std::ifstream in(file, std::ios::binary);
  Dump dump{};
  in.read(reinterpret_cast<char*>(dump.data()), dump.size());
  fs::remove(file);
  return dump;
}

// Whether the terminal's cell shows the dump's cell as a board's terminal
// draws it.
bool ShowsCell(const TerminalCell& cell, std::uint8_t code, std::uint8_t attribute) {
  return cell.character == SendableCp437Code(code) &&
         cell.foreground == machine::kDefaultTextColours[attribute & 0x0F] &&
         cell.background == machine::kDefaultTextColours[(attribute >> 4) & 0x07] &&
         cell.blink == ((attribute & 0x80) != 0);
}

// The cells of the screen, at terminal row `top` (0-based), that show the dump.
int CellsShown(const testing::TerminalInterpreter& terminal, int top, const Dump& dump) {
  int shown = 0;
  for (int i = 0; i < 2000; ++i) {
    shown += ShowsCell(terminal.cell(top + i / 80, i % 80), dump[2 * i], dump[2 * i + 1]) ? 1 : 0;
  }
  return shown;
}

TEST(BoardTerminal, AWholeReadingInCp437ShowsWhatTheHeadlessRunShows) {
  // The screen before each key, and at the end.
  std::vector<Dump> stops{HeadlessDump("")};
  std::string keys;
  for (const std::string& key : kRoad) {
    keys += (keys.empty() ? "" : " ") + key;
    stops.push_back(HeadlessDump(keys));
  }

  // One row more than the screen, above it; the prompt takes the row below
  // the farewell picture, whose last rows are blank: nothing scrolls.
  testing::PtyRun run(
      80, 26, {VEL3_EXECUTABLE, "--frontend", "terminal", "--charset", "cp437", VEL3_ISSUE_FOLDER},
      {"DISPLAY", "WAYLAND_DISPLAY"});
  testing::TerminalInterpreter terminal(80, 26, Charset::kCp437);
  std::size_t fed = 0;
  auto feed = [&](const std::string& output) {
    terminal.feed(std::string_view(output).substr(fed));
    fed = output.size();
  };
  // Each key is typed once the screen shows the stop before it (but for the
  // cells that move: scrollers, spinners), and the magazine has had a moment
  // to start waiting for it.
  const std::vector<std::string> stop_names{"title",   "main menu",  "main menu",      "list",
                                            "article", "list again", "main menu again"};
  for (std::size_t i = 0; i < kRoad.size(); ++i) {
    SCOPED_TRACE("before " + kRoad[i] + " on the " + stop_names[i]);
    const Dump& stop = stops[i];
    ASSERT_TRUE(run.wait_for_output([&](const std::string& output) {
      feed(output);
      return CellsShown(terminal, 1, stop) >= 1900;
    })) << CellsShown(terminal, 1, stop)
        << " cells of 2000 shown";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string& key = kRoad[i];
    run.send(key == "Space" ? " " : key == "Down" ? "\x1b[B" : key == "Enter" ? "\r" : "\x1b");
  }
  const int status = run.wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // What a whole reading costs a board's link.
  std::cout << "the README's road sent " << run.output().size() << " bytes\n";
  ::testing::Test::RecordProperty("bytes_sent", static_cast<int>(run.output().size()));
  feed(run.output());
  EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
  const Dump& farewell = stops.back();
  for (int i = 0; i < 2000; ++i) {
    ASSERT_TRUE(ShowsCell(terminal.cell(1 + i / 80, i % 80), farewell[2 * i], farewell[2 * i + 1]))
        << "row " << i / 80 << ", column " << i % 80;
  }
}

}  // namespace
}  // namespace vel3::frontends
