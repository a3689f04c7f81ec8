// The terminal front end at the end of a slow link: a pseudo-terminal read
// at 960 bytes a second (9600 bps), or not read at all for a while, below a
// program that draws a new screen every frame. Output never piles up in the
// program, keys are taken at once whatever the terminal still has to
// receive, and the last screen arrives whole.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "machine/machine.h"
#include "pty_run.h"
#include "terminal_interpreter.h"

namespace vel3::frontends {
namespace {

using testing::PtyRun;

constexpr std::uint32_t kTextMemory = 0xB8000;
constexpr int kLastScreenRow = 12;
constexpr const char* kLastScreenText = "THE LAST SCREEN";

void Put(machine::Machine& machine, int cell, std::uint8_t code, std::uint8_t attribute) {
  machine.write8(kTextMemory + static_cast<std::uint32_t>(2 * cell), code);
  machine.write8(kTextMemory + static_cast<std::uint32_t>(2 * cell + 1), attribute);
}

// Every cell changes every frame until a key comes, which is reported; then
// the last screen: blank, with one line of text.
int AnimateUntilAKey(machine::Machine& machine, int report_fd) {
  for (int frame = 0; !machine.bios_peek_key(); ++frame) {
    for (int cell = 0; cell < 2000; ++cell)
      Put(machine, cell, static_cast<std::uint8_t>('A' + (frame + cell) % 26),
          static_cast<std::uint8_t>(1 + frame % 7));
    machine.wait_ms(14);
  }
  const char character = static_cast<char>(machine.bios_read_key().character);
  if (::write(report_fd, &character, 1) != 1)
    return 70;
  for (int cell = 0; cell < 2000; ++cell)
    Put(machine, cell, ' ', 0x07);
  for (int i = 0; kLastScreenText[i] != '\0'; ++i)
    Put(machine, kLastScreenRow * 80 + 30 + i, static_cast<std::uint8_t>(kLastScreenText[i]), 0x1E);
  machine.wait_ms(100);
  return 0;
}

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  }
  return -1;
}

TEST(SlowLink, KeysAreTakenAtOnceMemoryStaysAndTheLastScreenArrivesWhole) {
  PtyRun run(80, 25, AnimateUntilAKey, {{"COLORTERM", "truecolor"}});
  run.read_slowly(960);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long resident_before = ResidentKilobytes(run.program_pid());
  // The link stops altogether: the program goes on drawing, and keeps
  // nothing of the screens it cannot send but the newest.
  run.read_slowly(0);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long resident_after = ResidentKilobytes(run.program_pid());
  // Kept, the 200-odd screens of those seconds would take half a megabyte
  // and, sent afterwards, hold up the last screen (see below); the
  // allowance is for a sanitizer's allocator, which holds freed memory a
  // while.
  EXPECT_GT(resident_before, 0);
  EXPECT_LT(resident_after - resident_before, 4096)
      << resident_before << " kB, then " << resident_after << " kB";
  // A key typed now is taken though the terminal receives nothing.
  run.send("x");
  EXPECT_EQ(run.read_report(1), "x");

  // What is still on its way is a screen at most, then comes the last one
  // (a full screen of these is some 2,100 bytes): nothing of the screens
  // drawn while the link stood still was kept.
  const std::size_t received_before_the_end = run.output().size();
  run.read_slowly(960);
  const int status = run.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(run.output().size() - received_before_the_end, 3 * 2400u);
  testing::TerminalInterpreter terminal(80, 25);
  terminal.feed(run.output());
  EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
  // The screen where it was drawn: the prompt takes the row below its text,
  // and nothing scrolls.
  for (int row = 0; row < 25; ++row) {
    const std::string expected = row == kLastScreenRow
                                     ? std::string(30, ' ') + kLastScreenText + std::string(35, ' ')
                                     : std::string(80, ' ');
    EXPECT_EQ(terminal.row_text(row), expected) << "row " << row;
  }
}

}  // namespace
}  // namespace vel3::frontends
