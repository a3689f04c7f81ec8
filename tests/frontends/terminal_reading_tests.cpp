// Reading the magazine in a terminal, through a pseudo-terminal, as a person
// does who presses a key and then waits: every screen the magazine draws
// comes without another key, whatever the terminal is.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frontends/terminal/terminal_screen.h"
#include "machine/cp437.h"
#include "magazine_test.h"
#include "pty_run.h"
#include "terminal_interpreter.h"

namespace vel3::magazine_tests {
namespace {

using frontends::testing::PtyRun;
using frontends::testing::TerminalInterpreter;

constexpr int kColumns = 80;
constexpr int kRows = 25;
// The title fades in, slides out and the menu flashes in; a section slides
// and scrolls in; an article opens: each takes a few seconds of real time.
constexpr std::chrono::seconds kPatience{20};

// The screen the magazine shows once it waits after `keys`, as the terminal
// draws it.
frontends::TerminalScreen ScreenAfter(const IssueFolder& folder, std::string_view keys) {
  MagazineRun run(folder, keys);
  EXPECT_TRUE(run.Run().script_used_up) << keys;
  frontends::GlyphCharacters characters;
  return ScreenOf(run.machine().vga().text_cells(0), characters);
}

// What the terminal shows, fed only with what came since it last looked.
class TerminalWatch {
 public:
  // Whether the terminal shows the characters of `screen`'s rows `first` to
  // `last` (0-based); colours depend on the terminal and are not looked at.
  bool shows(const std::string& output, const frontends::TerminalScreen& screen, int first = 0,
             int last = kRows - 1) {
    terminal_.feed(std::string_view(output).substr(fed_));
    fed_ = output.size();
    for (int row = first; row <= last; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        if (terminal_.cell(row, column).character != screen.at(row, column).character)
          return false;
      }
    }
    return true;
  }

  const TerminalInterpreter& terminal() const { return terminal_; }

 private:
  TerminalInterpreter terminal_{kColumns, kRows};
  std::size_t fed_ = 0;
};

// The cells the terminal shows with a character drawn in its own background
// colour, where the adapter's colours differ: as good as blank to a reader.
std::vector<std::string> CellsHidden(const TerminalInterpreter& terminal,
                                     const frontends::TerminalScreen& screen) {
  std::vector<std::string> hidden;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const frontends::TerminalCell& shown = terminal.cell(row, column);
      const frontends::TerminalCell& cell = screen.at(row, column);
      if (shown.character != U' ' && shown.foreground == shown.background &&
          cell.foreground != cell.background)
        hidden.push_back(std::to_string(row + 1) + "," + std::to_string(column + 1));
    }
  }
  return hidden;
}

// The first row of `screen` whose text holds `text`.
int RowHolding(const frontends::TerminalScreen& screen, std::string_view text) {
  for (int row = 0; row < kRows; ++row) {
    std::string row_text;
    for (int column = 0; column < kColumns; ++column)
      machine::AppendUtf8(row_text, screen.at(row, column).character);
    if (row_text.find(text) != std::string::npos)
      return row;
  }
  return -1;
}

class ReadingInATerminal : public ::testing::TestWithParam<const char*> {
 protected:
  ReadingInATerminal() {
    folder_.WriteIndex(StandardIndex());
    // The first entry of the first section.
    folder_.Write("Tarq1.Bin", ContentFile(20));
  }

  // vel3 on the terminal TERM names, 80x25, the title's key typed at once:
  // the title takes it as soon as its scroller starts.
  std::unique_ptr<PtyRun> StartAndTypeSpace() {
    const std::string command = std::string("TERM=") + GetParam() + " exec '" + VEL3_EXECUTABLE +
                                "' --frontend terminal '" + folder_.path().string() + "'";
    auto run = std::make_unique<PtyRun>(kColumns, kRows,
                                        std::vector<std::string>{"/bin/sh", "-c", command},
                                        std::vector<std::string>{"COLORTERM"});
    EXPECT_TRUE(run->wait_for_output([](const std::string& output) { return !output.empty(); }));
    run->send(" ");
    return run;
  }

  IssueFolder folder_;
};

TEST_P(ReadingInATerminal, TheMenuComesAfterTheTitlesKeyWithoutAnother) {
  const frontends::TerminalScreen menu = ScreenAfter(folder_, "Space");
  const std::unique_ptr<PtyRun> run = StartAndTypeSpace();
  TerminalWatch watch;
  EXPECT_TRUE(run->wait_for_output(
      [&](const std::string& output) { return watch.shows(output, menu); }, kPatience));
  EXPECT_TRUE(watch.terminal().faults().empty()) << watch.terminal().faults().front();
  const std::vector<std::string> hidden = CellsHidden(watch.terminal(), menu);
  EXPECT_TRUE(hidden.empty()) << hidden.size() << " cells, the first at " << hidden.front();
}

TEST_P(ReadingInATerminal, AnArticleShowsItsWholeFirstPageWithoutAKey) {
  const frontends::TerminalScreen menu = ScreenAfter(folder_, "Space");
  const frontends::TerminalScreen list = ScreenAfter(folder_, "Space Enter");
  const frontends::TerminalScreen article = ScreenAfter(folder_, "Space Enter Enter");
  // The list's entry rows: its spinning caption turns on other rows. Once
  // they show, the list has emptied the keyboard and waits for a key.
  const int entry_row = RowHolding(list, "entry 1");
  ASSERT_GE(entry_row, 0);

  const std::unique_ptr<PtyRun> run = StartAndTypeSpace();
  TerminalWatch watch;
  ASSERT_TRUE(run->wait_for_output(
      [&](const std::string& output) { return watch.shows(output, menu); }, kPatience));
  run->send("\r");
  ASSERT_TRUE(run->wait_for_output(
      [&](const std::string& output) { return watch.shows(output, list, entry_row, entry_row); },
      kPatience));
  const std::vector<std::string> hidden = CellsHidden(watch.terminal(), list);
  EXPECT_TRUE(hidden.empty()) << hidden.size() << " cells, the first at " << hidden.front();
  run->send("\r");
  EXPECT_TRUE(run->wait_for_output(
      [&](const std::string& output) { return watch.shows(output, article); }, kPatience));
  EXPECT_TRUE(watch.terminal().faults().empty()) << watch.terminal().faults().front();
}

// A PC's keyboard drops the keys its 15-key buffer cannot take, and Ctrl-Break
// sets the break flag the moment it is pressed: after a flood of keys on the
// menu, Ctrl+C ends the reader at once (in well under half a second; the
// bound here only tells a reader that acts from a stranger that has not).
TEST(FloodOfKeysInATerminal, CtrlCAfterTenSecondsOfKeysEndsTheReaderAtOnce) {
  IssueFolder folder;
  folder.WriteIndex(StandardIndex());
  const frontends::TerminalScreen menu = ScreenAfter(folder, "Space");
  // The arrows' bytes may come apart where the terminal's buffer fills; a
  // writer held up longer than the usual 50 ms would then have typed Esc.
  const std::string command = std::string("TERM=xterm-256color ESCDELAY=10000 exec '") +
                              VEL3_EXECUTABLE + "' --frontend terminal '" + folder.path().string() +
                              "'";
  PtyRun run(kColumns, kRows, {"/bin/sh", "-c", command}, {"COLORTERM"});
  ASSERT_TRUE(run.wait_for_output([](const std::string& output) { return !output.empty(); }));
  run.send(" ");
  TerminalWatch watch;
  ASSERT_TRUE(run.wait_for_output(
      [&](const std::string& output) { return watch.shows(output, menu); }, kPatience));

  // Down, Up and a key the menu passes over, as fast as the terminal takes them.
  const std::string keys = "\x1b[B\x1b[Ax";
  std::string flood;
  while (flood.size() < 4096)
    flood += keys;
  std::size_t typed = 0;
  const auto flood_ends = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < flood_ends) {
    // Whole keys only, so that Ctrl+C does not land inside an arrow's sequence.
    const std::size_t offset = typed % keys.size();
    const std::size_t sent = run.send_what_fits(std::string_view(flood).substr(offset));
    typed += sent;
    if (sent == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  while (typed % keys.size() != 0)
    typed += run.send_what_fits(std::string_view(keys).substr(typed % keys.size()));
  std::cout << "typed " << typed / keys.size() * 3 << " keys in 10 s\n";

  const auto pressed = std::chrono::steady_clock::now();
  run.send("\x03");
  EXPECT_TRUE(run.ends_within(std::chrono::seconds(5)));
  const int status = run.wait();
  std::cout << "Ctrl+C ended the reader after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - pressed)
                   .count()
            << " ms\n";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
  EXPECT_TRUE(frontends::testing::SameModes(run.modes(), run.initial_modes()));
}

// The terminals of the other pseudo-terminal tests: 256 colours, and the
// 8 colours of xterm's, screen's and the Linux console's entries.
INSTANTIATE_TEST_SUITE_P(Terminals, ReadingInATerminal,
                         ::testing::Values("xterm-256color", "xterm", "screen", "linux"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-')
                               c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vel3::magazine_tests
