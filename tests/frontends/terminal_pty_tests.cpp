// The terminal front end on a pseudo-terminal: the keys a terminal sends
// reach the program as a PC keyboard's codes, the screen drawn is the
// adapter's, and the terminal gets its modes back on every way out.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frontends/headless/headless_front_end.h"
#include "frontends/terminal/terminal_screen.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "platform/console.h"
#include "platform/program.h"
#include "pty_run.h"
#include "screen_pattern.h"
#include "terminal_interpreter.h"

namespace vel3::frontends {
namespace {

using testing::PtyRun;
using testing::SameModes;
using testing::TerminalInterpreter;

// --- Programs run on the pseudo-terminal ---------------------------------------

void Report(int report_fd, machine::KeyStroke key) {
  const char bytes[2] = {static_cast<char>(key.scan_code), static_cast<char>(key.character)};
  if (::write(report_fd, bytes, 2) != 2)
    std::abort();
}

// Reports every keystroke, scan code then character code, until Ctrl-Break.
int ReportKeys(machine::Machine& machine, int report_fd) {
  for (;;) {
    const machine::KeyStroke key = machine.bios_read_key();
    Report(report_fd, key);
    if (key.scan_code == 0 && key.character == 0)
      return 0;
  }
}

// Every code in colours of the palette, DAC entry 1 changed, the cursor at
// row 11, column 1.
void DrawPattern(machine::Machine& machine) {
  testing::WriteEveryCode(machine);
  machine.out8(0x3C8, 1);
  machine.out8(0x3C9, 63);
  machine.out8(0x3C9, 0);
  machine.out8(0x3C9, 32);
  machine.bios_set_cursor_position(0, 10, 0);
}

int DrawAndWaitForAKey(machine::Machine& machine, int) {
  DrawPattern(machine);
  machine.bios_read_key();
  return 0;
}

int WaitForAKey(machine::Machine& machine, int) {
  machine.bios_read_key();
  return 0;
}

int WaitForever(machine::Machine& machine, int) {
  for (;;)
    machine.bios_read_key();
}

// The magazine's own ways to end: the platform's runtime error and its
// Ctrl-Break check.
int RuntimeErrorAfterAKey(machine::Machine& machine, int) {
  return platform::RunProgram(
      machine,
      [] {
        platform::GetKey();
        platform::RaiseRuntimeError(2);
      },
      std::cout, std::cerr);
}

int ReadKeysUntilCtrlBreak(machine::Machine& machine, int) {
  return platform::RunProgram(
      machine,
      [] {
        for (;;)
          platform::GetKey();
      },
      std::cout, std::cerr);
}

int ThrowAfterAKey(machine::Machine& machine, int) {
  machine.bios_read_key();
  throw std::runtime_error("no way on");
}

int CrashAfterAKey(machine::Machine& machine, int) {
  machine.bios_read_key();
  raise(SIGSEGV);
  return 0;
}

int AbortAfterAKey(machine::Machine& machine, int) {
  machine.bios_read_key();
  std::abort();
}

// --- What the test's side sees ------------------------------------------------------

TerminalScreen ScreenDrawnBy(void (*draw)(machine::Machine&)) {
  HeadlessFrontEnd front_end({}, {});
  machine::Machine machine(front_end, {});
  draw(machine);
  GlyphCharacters characters;
  return ScreenOf(machine.vga().text_cells(0), characters);
}

TerminalInterpreter Interpret(std::string_view output, int columns, int rows) {
  TerminalInterpreter terminal(columns, rows);
  terminal.feed(output);
  return terminal;
}

// The terminal shows `screen` with its top-left cell at terminal row
// `origin_row`, column `origin_column` (1-based); rows above the terminal's
// first are not looked at.
bool Shows(const TerminalInterpreter& terminal, const TerminalScreen& screen, int origin_row,
           int origin_column = 1) {
  for (int row = std::max(1 - origin_row, 0); row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      if (!(terminal.cell(origin_row - 1 + row, origin_column - 1 + column) ==
            screen.at(row, column)))
        return false;
    }
  }
  return true;
}

bool InRawMode(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO)) == 0;
}

// What came after the terminal was given back the last time.
std::string AfterGivingBack(const std::string& output) {
  const std::size_t shown = output.rfind("\x1b[?25h");
  return shown == std::string::npos ? std::string() : output.substr(shown + 6);
}

bool DrawnAnything(const std::string& output) {
  return !output.empty();
}

// --- Keys ----------------------------------------------------------------------------

TEST(TerminalOnAPty, KeysArriveAsAPcKeyboardTypesThem) {
  struct Case {
    std::string_view bytes;
    std::vector<machine::KeyStroke> keys;
  };
  const machine::KeyStroke kUp{0x48, 0}, kDown{0x50, 0}, kLeft{0x4B, 0}, kRight{0x4D, 0};
  const machine::KeyStroke kHome{0x47, 0}, kEnd{0x4F, 0};
  const Case cases[] = {
      {"\r", {{0x1C, 0x0D}}},
      {"\x1b", {{0x01, 0x1B}}},
      {"\x7f", {{0x0E, 0x08}}},
      {"\t", {{0x0F, 0x09}}},
      {"a", {{0x1E, 'a'}}},
      {"H", {{0x23, 'H'}}},
      {"P", {{0x19, 'P'}}},
      {";", {{0x27, ';'}}},
      {" ", {{0x39, ' '}}},
      {"\xc3\xa9", {{0x00, 0x82}}},
      {"\x01", {{0x1E, 0x01}}},
      // Arrows: CSI (normal cursor keys) and SS3 (application cursor keys).
      {"\x1b[A", {kUp}},
      {"\x1b[B", {kDown}},
      {"\x1b[C", {kRight}},
      {"\x1b[D", {kLeft}},
      {"\x1bOA", {kUp}},
      {"\x1bOB", {kDown}},
      {"\x1bOC", {kRight}},
      {"\x1bOD", {kLeft}},
      // Home and End: xterm, VTE and tmux, rxvt and the Linux console.
      {"\x1b[H", {kHome}},
      {"\x1bOH", {kHome}},
      {"\x1b[1~", {kHome}},
      {"\x1b[7~", {kHome}},
      {"\x1b[F", {kEnd}},
      {"\x1bOF", {kEnd}},
      {"\x1b[4~", {kEnd}},
      {"\x1b[8~", {kEnd}},
      {"\x1b[5~", {{0x49, 0}}},
      {"\x1b[6~", {{0x51, 0}}},
      {"\x1b[2~", {{0x52, 0}}},
      {"\x1b[3~", {{0x53, 0}}},
      // F1-F4 as xterm and VTE, rxvt, and the Linux console send them.
      {"\x1bOP", {{0x3B, 0}}},
      {"\x1b[11~", {{0x3B, 0}}},
      {"\x1b[[A", {{0x3B, 0}}},
      {"\x1bOQ", {{0x3C, 0}}},
      {"\x1b[12~", {{0x3C, 0}}},
      {"\x1b[[B", {{0x3C, 0}}},
      {"\x1bOR", {{0x3D, 0}}},
      {"\x1b[13~", {{0x3D, 0}}},
      {"\x1b[[C", {{0x3D, 0}}},
      {"\x1bOS", {{0x3E, 0}}},
      {"\x1b[14~", {{0x3E, 0}}},
      {"\x1b[[D", {{0x3E, 0}}},
      {"\x1b[15~", {{0x3F, 0}}},
      {"\x1b[[E", {{0x3F, 0}}},
      {"\x1b[17~", {{0x40, 0}}},
      {"\x1b[18~", {{0x41, 0}}},
      {"\x1b[19~", {{0x42, 0}}},
      {"\x1b[20~", {{0x43, 0}}},
      {"\x1b[21~", {{0x44, 0}}},
      // With modifiers, the plain key.
      {"\x1b[1;5A", {kUp}},
      {"\x1b[1;2P", {{0x3B, 0}}},
      // Several keys in one read.
      {"ab\x1b[B\r", {{0x1E, 'a'}, {0x30, 'b'}, kDown, {0x1C, 0x0D}}},
  };
  PtyRun run(80, 25, ReportKeys);
  ASSERT_TRUE(run.wait_for_output(DrawnAnything));
  for (const Case& c : cases) {
    run.send(c.bytes);
    std::string expected;
    for (const machine::KeyStroke& key : c.keys) {
      expected += static_cast<char>(key.scan_code);
      expected += static_cast<char>(key.character);
    }
    const std::optional<std::string> report = run.read_report(expected.size());
    ASSERT_TRUE(report) << "no key for " << ::testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(*report, expected) << ::testing::PrintToString(std::string(c.bytes));
  }
  // Ctrl+C is Ctrl-Break: the keystroke 0000h.
  run.send("\x03");
  EXPECT_EQ(run.read_report(2), std::string(2, '\0'));
  EXPECT_EQ(run.wait(), 0);
}

// Over a slow link an arrow's bytes can come apart: ESCDELAY lets the ESC
// wait longer for the rest than the 50 ms that make it the Esc key.
TEST(TerminalOnAPty, AnArrowCutByAPauseIsOneKeyWithinEscdelay) {
  PtyRun run(80, 25, ReportKeys, {{"COLORTERM", "truecolor"}, {"ESCDELAY", "3000"}});
  ASSERT_TRUE(run.wait_for_output(DrawnAnything));
  run.send("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.send("[B");
  EXPECT_EQ(run.read_report(2), std::string("\x50\x00", 2));
  run.send("\x03");
  EXPECT_EQ(run.read_report(2), std::string(2, '\0'));
  EXPECT_EQ(run.wait(), 0);
}

// --- The screen -------------------------------------------------------------------------

TEST(TerminalOnAPty, DrawsTheAdaptersScreenAtTheBottomCentredWithThePromptBelowIt) {
  struct Case {
    int columns;
    int rows;
    // Where the screen's top-left cell is drawn, 1-based.
    int origin_row;
    int origin_column;
  };
  const Case cases[] = {{80, 25, 1, 1}, {100, 30, 6, 11}, {200, 60, 36, 61}, {81, 26, 2, 1}};
  const TerminalScreen expected = ScreenDrawnBy(DrawPattern);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    PtyRun run(c.columns, c.rows, DrawAndWaitForAKey);
    EXPECT_TRUE(run.wait_for_output([&](const std::string& output) {
      return Shows(Interpret(output, c.columns, c.rows), expected, c.origin_row, c.origin_column);
    }));
    run.send("x");
    const int status = run.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // The line below the screen's last row was the terminal's last: it has
    // scrolled up by one, and the prompt starts on that line.
    const TerminalInterpreter terminal = Interpret(run.output(), c.columns, c.rows);
    EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
    EXPECT_TRUE(Shows(terminal, expected, c.origin_row - 1, c.origin_column));
    EXPECT_EQ(terminal.cursor_row(), c.rows - 1);
    EXPECT_EQ(terminal.cursor_column(), 0);
    EXPECT_TRUE(terminal.cursor_visible());
    EXPECT_TRUE(terminal.wrapping());
    EXPECT_TRUE(SameModes(run.modes(), run.initial_modes()));
  }
}

// Rows 1 to `rows` of the screen filled with x's, the rest left blank.
void FillRows(machine::Machine& machine, int rows) {
  for (int cell = 0; cell < rows * 80; ++cell) {
    machine.write8(0xB8000 + static_cast<std::uint32_t>(cell) * 2, 'x');
    machine.write8(0xB8001 + static_cast<std::uint32_t>(cell) * 2, 0x07);
  }
}

TEST(TerminalOnAPty, ThePromptStartsBelowTheLastRowInUseAndScrollsOnlyWhenItIsTheLast) {
  struct Case {
    const char* name;
    PtyRun::Program program;
    // Where the prompt starts, 0-based, and the terminal row that shows
    // the screen's first row then.
    int prompt_row;
    int first_row_at;
  };
  const Case cases[] = {
      {"ten rows in use",
       [](machine::Machine& m, int) {
         FillRows(m, 10);
         return 0;
       },
       10, 0},
      {"a blank screen",
       [](machine::Machine& m, int) {
         FillRows(m, 0);
         return 0;
       },
       0, 0},
      {"every row in use",
       [](machine::Machine& m, int) {
         FillRows(m, 25);
         return 0;
       },
       24, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run(80, 25, c.program);
    EXPECT_EQ(run.wait(), 0);
    const std::string output = run.output();
    const std::string after = AfterGivingBack(output);
    const TerminalInterpreter terminal =
        Interpret(std::string_view(output).substr(0, output.size() - after.size()), 80, 25);
    EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
    EXPECT_EQ(terminal.cursor_row(), c.prompt_row);
    EXPECT_EQ(terminal.cursor_column(), 0);
    if (c.first_row_at >= 0 && c.prompt_row > 0) {
      EXPECT_EQ(terminal.row_text(c.first_row_at), std::string(80, 'x'));
    }
    if (c.first_row_at < 0) {
      EXPECT_EQ(terminal.row_text(0), std::string(80, 'x')) << "the screen's second row";
    }
  }
}

// The text the terminal shows, its rows joined by blanks and runs of blanks
// made one, so that a message reads the same however it is wrapped.
std::string TextShown(const TerminalInterpreter& terminal, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    for (const char c : terminal.row_text(row) + ' ') {
      if (c != ' ' || (!text.empty() && text.back() != ' '))
        text += c;
    }
  }
  return text;
}

bool ShowsMessage(const std::string& output, int columns, int rows, const std::string& message) {
  return TextShown(Interpret(output, columns, rows), rows).find(message) != std::string::npos;
}

TEST(TerminalOnAPty, ATerminalTooSmallGetsAMessageUntilItIsMadeLarger) {
  const TerminalScreen expected = ScreenDrawnBy(DrawPattern);
  PtyRun run(100, 30, DrawAndWaitForAKey);
  ASSERT_TRUE(run.wait_for_output([&](const std::string& output) {
    return Shows(Interpret(output, 100, 30), expected, 6, 11);
  }));

  std::size_t mark = run.output().size();
  run.resize(70, 20);
  EXPECT_TRUE(run.wait_for_output([&](const std::string& output) {
    return ShowsMessage(output.substr(mark), 70, 20,
                        "at least 80 columns and 25 rows; this one has 70 x 20.");
  }));
  // Wrapped at words: a word cut at the end of a line would read as two.
  EXPECT_TRUE(ShowsMessage(run.output().substr(mark), 70, 20,
                           "vel3 needs a terminal of at least 80 columns and 25 rows; this one "
                           "has 70 x 20. Make it larger to go on reading; keys typed until then "
                           "are dropped."));
  const TerminalInterpreter message = Interpret(run.output().substr(mark), 70, 20);
  EXPECT_TRUE(message.faults().empty()) << message.faults().front();

  mark = run.output().size();
  run.resize(90, 27);
  EXPECT_TRUE(run.wait_for_output([&](const std::string& output) {
    return Shows(Interpret(output.substr(mark), 90, 27), expected, 3, 6);
  }));
  run.send("x");
  EXPECT_EQ(run.wait(), 0);
}

TEST(TerminalOnAPty, NoKeyReachesTheReaderWhileTheTerminalIsTooSmall) {
  PtyRun run(79, 24, ReportKeys);
  ASSERT_TRUE(run.wait_for_output([](const std::string& output) {
    return ShowsMessage(output, 79, 24, "this one has 79 x 24");
  }));
  ASSERT_TRUE(run.send_and_wait_until_read("ab\x1b[A\r"));
  const std::size_t mark = run.output().size();
  run.resize(80, 25);
  ASSERT_TRUE(run.wait_for_output([&](const std::string& output) {
    return Interpret(output.substr(mark), 80, 25).characters_written() >= 2000;
  }));
  // The keys typed while it was too small are gone; those typed now arrive.
  run.send("c");
  EXPECT_EQ(run.read_report(2), (std::string{0x2E, 'c'}));
  run.send("\x03");
  EXPECT_EQ(run.read_report(2), std::string(2, '\0'));
  EXPECT_EQ(run.wait(), 0);
}

TEST(TerminalOnAPty, CtrlCWhileTheTerminalIsTooSmallStillEndsTheReader) {
  PtyRun run(60, 20, ReportKeys);
  ASSERT_TRUE(run.wait_for_output([](const std::string& output) {
    return ShowsMessage(output, 60, 20, "this one has 60 x 20");
  }));
  run.send("\x03");
  EXPECT_EQ(run.read_report(2), std::string(2, '\0'));
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(SameModes(run.modes(), run.initial_modes()));
}

TEST(TerminalOnAPty, AReaderThatEndsWhileTheTerminalIsTooSmallLeavesItsLastScreen) {
  const TerminalScreen expected = ScreenDrawnBy(DrawPattern);
  const PtyRun::Program draw_and_end = [](machine::Machine& machine, int) {
    DrawPattern(machine);
    return 0;
  };
  {
    SCOPED_TRACE("made large enough");
    PtyRun run(50, 12, draw_and_end);
    ASSERT_TRUE(run.wait_for_output([](const std::string& output) {
      return ShowsMessage(output, 50, 12, "The reader has ended");
    }));
    const std::size_t mark = run.output().size();
    run.resize(80, 25);
    EXPECT_EQ(run.wait(), 0);
    const TerminalInterpreter terminal = Interpret(run.output().substr(mark), 80, 25);
    EXPECT_TRUE(Shows(terminal, expected, 0));
    EXPECT_EQ(terminal.cursor_row(), 24);
    EXPECT_EQ(terminal.cursor_column(), 0);
  }
  {
    SCOPED_TRACE("a key pressed");
    PtyRun run(50, 12, draw_and_end);
    ASSERT_TRUE(run.wait_for_output([](const std::string& output) {
      return ShowsMessage(output, 50, 12, "The reader has ended");
    }));
    run.send("x");
    EXPECT_EQ(run.wait(), 0);
    const TerminalInterpreter terminal = Interpret(run.output(), 50, 12);
    EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
    // Eleven rows of the screen's top left, and the prompt on the last line.
    for (int row = 0; row < 11; ++row) {
      for (int column = 0; column < 50; ++column)
        ASSERT_EQ(terminal.cell(row, column), expected.at(row, column)) << row << ", " << column;
    }
    EXPECT_EQ(terminal.cursor_row(), 11);
    EXPECT_EQ(terminal.cursor_column(), 0);
  }
}

// --- Ways out ------------------------------------------------------------------------------

TEST(TerminalOnAPty, TheTerminalGetsItsModesBackOnEveryWayOut) {
  struct Case {
    const char* way;
    PtyRun::Program program;
    std::function<void(PtyRun&)> act;
    // The exit code, or the signal that ends the process.
    std::optional<int> exit_code;
    std::optional<int> signal;
    // Text that follows once the terminal is given back.
    std::string text_after = {};
  };
  auto type = [](std::string bytes) { return [bytes](PtyRun& run) { run.send(bytes); }; };
  auto send_signal = [](int number) { return [number](PtyRun& run) { run.signal(number); }; };
  const Case cases[] = {
      {"normal end", WaitForAKey, type("x"), 0, {}},
      {"runtime error", RuntimeErrorAfterAKey, type("x"), 2, {}, "Runtime error 002 at "},
      {"Ctrl-Break", ReadKeysUntilCtrlBreak, type("\x03"), 255, {}},
      {"SIGINT as the system's Ctrl-C", ReadKeysUntilCtrlBreak, send_signal(SIGINT), 255, {}},
      {"exception", ThrowAfterAKey, type("x"), 70, {}},
      {"SIGTERM", WaitForever, send_signal(SIGTERM), {}, SIGTERM},
      {"SIGHUP", WaitForever, send_signal(SIGHUP), {}, SIGHUP},
      {"crash", CrashAfterAKey, type("x"), {}, SIGSEGV},
      {"abort", AbortAfterAKey, type("x"), {}, SIGABRT},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Every other signal whose default action ends a process, sent from outside.
  for (const int number : {SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                           SIGPROF, SIGTRAP, SIGSYS, SIGBUS, SIGFPE, SIGILL}) {
    all.push_back({sigabbrev_np(number), WaitForever, send_signal(number), {}, number});
  }
  for (const Case& c : all) {
    SCOPED_TRACE(c.way);
    PtyRun run(80, 25, c.program);
    ASSERT_TRUE(run.wait_for_output(DrawnAnything));
    ASSERT_TRUE(run.wait_for_modes(InRawMode));
    c.act(run);
    const int status = run.wait();
    if (c.exit_code) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == *c.exit_code) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == *c.signal) << status;
    }
    EXPECT_TRUE(SameModes(run.modes(), run.initial_modes()));
    // Whatever sequence the terminal was reading cancelled, colours reset,
    // line wrapping back on, the cursor shown at the start of the line below
    // what the screen shows (the "^C" of Ctrl-Break on its first row).
    const std::string output = run.output();
    const std::size_t giving_back = output.rfind("\x18\x1b[0m\x1b[?7h");
    ASSERT_NE(giving_back, std::string::npos);
    const int rows_in_use = Interpret(output.substr(0, giving_back), 80, 25).rows_in_use();
    const std::string after = AfterGivingBack(output);
    EXPECT_NE(after.find(c.text_after), std::string::npos) << after;
    const TerminalInterpreter terminal =
        Interpret(std::string_view(output).substr(0, output.size() - after.size()), 80, 25);
    EXPECT_TRUE(terminal.cursor_visible());
    EXPECT_TRUE(terminal.wrapping());
    EXPECT_EQ(terminal.cursor_row(), std::min(rows_in_use, 24));
    EXPECT_EQ(terminal.cursor_column(), 0);
  }
}

TEST(TerminalOnAPty, SuspendGivesTheTerminalBackAndResumeRedrawsTheScreen) {
  const TerminalScreen expected = ScreenDrawnBy(DrawPattern);
  PtyRun run(80, 25, DrawAndWaitForAKey);
  ASSERT_TRUE(run.wait_for_output(
      [&](const std::string& output) { return Shows(Interpret(output, 80, 25), expected, 1); }));

  run.signal(SIGTSTP);
  EXPECT_TRUE(run.wait_for_modes(
      [&](const termios& modes) { return SameModes(modes, run.initial_modes()); }));

  const std::size_t mark = run.output().size();
  run.signal(SIGCONT);
  EXPECT_TRUE(run.wait_for_modes(InRawMode));
  EXPECT_TRUE(run.wait_for_output([&](const std::string& output) {
    const TerminalInterpreter redrawn = Interpret(output.substr(mark), 80, 25);
    return redrawn.characters_written() == 2000 && Shows(redrawn, expected, 1);
  }));
  run.send("x");
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(SameModes(run.modes(), run.initial_modes()));
}

}  // namespace
}  // namespace vel3::frontends
