// The colours the terminal front end sends: the kind the terminal announces
// (COLORTERM, its terminfo entry) or the one asked for, and in each kind the
// colour nearest the adapter's, on a pseudo-terminal.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>

#include "frontends/terminal/terminal_colours.h"
#include "machine/machine.h"
#include "pty_run.h"
#include "terminal_interpreter.h"

namespace vel3::frontends {
namespace {

using testing::PtyRun;
using testing::TerminalInterpreter;

// The environment of one case, with `name` as its label in failures. An empty optional stands for
// a variable that is unset, not for one set to an empty string.
struct Announcement {
  const char* name;
  std::optional<std::string> term;
  std::optional<std::string> colour_term;
  // The terminfo entries of the tests, instead of the system's.
  bool test_terminfo = false;
};

// Lists all four variables in each case, without a value where one is to be unset, so that a
// setting left by the shell or by the case before can be cleared.
PtyRun::Environment EnvironmentOf(const Announcement& announcement) {
  return {{"TERM", announcement.term},
          {"COLORTERM", announcement.colour_term},
          {"TERMINFO", announcement.test_terminfo ? std::optional<std::string>(VEL3_TEST_TERMINFO)
                                                  : std::nullopt},
          {"TERMINFO_DIRS", std::nullopt}};
}

// Turns a kind into text that a failure can print. NamesOfTheKinds also passes the first four
// names to ColourKindNamed, so they must stay the names that function accepts.
const char* NameOf(ColourKind kind) {
  switch (kind) {
    case ColourKind::k24Bit:
      return "24bit";
    case ColourKind::k256:
      return "256";
    case ColourKind::k16:
      return "16";
    case ColourKind::k8:
      return "8";
    case ColourKind::k8WithoutBold:
      return "8 without bold";
  }
  return "?";
}

// Calls ColoursOfTerminal in the test's own process, without a pseudo-terminal. The cases also fix
// which variable wins: truecolor in COLORTERM gives 24-bit even where TERM is dumb, while a value
// such as "yes" leaves the choice to TERM.
TEST(TerminalColours, TheKindIsTheOneTheTerminalAnnounces) {
  struct Case {
    Announcement announcement;
    ColourKind kind;
  };
  const Case cases[] = {
      {{"COLORTERM truecolor", "dumb", "truecolor"}, ColourKind::k24Bit},
      {{"COLORTERM 24bit", "xterm", "24bit"}, ColourKind::k24Bit},
      {{"terminfo RGB", "vel3-direct", {}, true}, ColourKind::k24Bit},
      {{"terminfo Tc", "vel3-tc", {}, true}, ColourKind::k24Bit},
      {{"xterm-256color", "xterm-256color", {}}, ColourKind::k256},
      {{"xterm-256color, COLORTERM of another kind", "xterm-256color", "yes"}, ColourKind::k256},
      {{"terminfo colors#16", "vel3-16color", {}, true}, ColourKind::k16},
      {{"COLORTERM TRUECOLOR, in capitals", "xterm", "TRUECOLOR"}, ColourKind::k24Bit},
      {{"COLORTERM 24Bit", "xterm", "24Bit"}, ColourKind::k24Bit},
      {{"xterm", "xterm", {}}, ColourKind::k8},
      {{"screen", "screen", {}}, ColourKind::k8},
      {{"the Linux console", "linux", {}}, ColourKind::k8},
      {{"vt100, no colours", "vt100", {}}, ColourKind::k8},
      {{"dumb, no bold", "dumb", {}}, ColourKind::k8WithoutBold},
      {{"no terminfo entry", "no-such-terminal", {}}, ColourKind::k8WithoutBold},
      {{"no TERM", {}, {}}, ColourKind::k8WithoutBold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announcement.name);
    for (const auto& [name, value] : EnvironmentOf(c.announcement)) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    EXPECT_STREQ(NameOf(ColoursOfTerminal().kind), NameOf(c.kind));
  }
}

TEST(TerminalColours, NamesOfTheKinds) {
  for (const ColourKind kind :
       {ColourKind::k24Bit, ColourKind::k256, ColourKind::k16, ColourKind::k8}) {
    EXPECT_EQ(ColourKindNamed(NameOf(kind)), kind);
  }
  // A COLORTERM value is not the name of a kind: a terminal announces truecolor, but the kind is
  // called 24bit.
  EXPECT_EQ(ColourKindNamed("truecolor"), std::nullopt);
  EXPECT_EQ(ColourKindNamed(""), std::nullopt);
}

// The sixteen text colours, as the adapter's default palette shows them.
constexpr Rgb kTextColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The colours of the xterm cube and grey ramp nearest each text colour.
constexpr Rgb kNearest256[16] = {
    {0, 0, 0},     {0, 0, 175},     {0, 175, 0},    {0, 175, 175},   {175, 0, 0},   {175, 0, 175},
    {175, 95, 0},  {168, 168, 168}, {88, 88, 88},   {95, 95, 255},   {95, 255, 95}, {95, 255, 255},
    {255, 95, 95}, {255, 95, 255},  {255, 255, 95}, {255, 255, 255},
};

// Row 1: the sixteen foregrounds over the sixteen backgrounds in reverse,
// blinking off so that attribute bit 7 brightens the background.
int DrawEveryColour(machine::Machine& machine, int) {
  // Reading 3DAh makes the attribute controller take the next write to 3C0h as an index; without
  // it the 30h could land as data. 30h then selects register 10h with bit 5 keeping the display
  // on, 04h leaves its blink bit (bit 3) clear, and the closing 20h keeps bit 5 set.
  machine.in8(0x3DA);
  machine.out8(0x3C0, 0x30);
  machine.out8(0x3C0, 0x04);
  machine.out8(0x3C0, 0x20);
  for (int i = 0; i < 16; ++i) {
    machine.write8(0xB8000 + static_cast<std::uint32_t>(i) * 2, 'A');
    // The background is in the high four bits and the foreground in the low four: cell 1 gets 14
    // << 4 | 1 = E1h, blue on yellow.
    machine.write8(0xB8001 + static_cast<std::uint32_t>(i) * 2,
                   static_cast<std::uint8_t>((15 - i) << 4 | i));
  }
  // Holds the program until the test types a key, so that the sequences of its end come after the
  // drawing.
  machine.bios_read_key();
  return 0;
}

// Reads the output of one run through two interpreters: the whole of it for faults and kinds of
// sequence, and the part before the terminal is given back for the cells.
TEST(TerminalColours, OnlySequencesOfTheKindAnnouncedAreSentAndTheyDecodeToTheNearestColours) {
  struct Case {
    Announcement announcement;
    std::set<std::string> kinds_sent;
    // The colour each text colour shows as, in the foreground and the
    // background.
    Rgb (*shown)(int colour);
    // Apart from `shown` because plain 8-colour backgrounds have no bright half: there i & 7 turns
    // light red (12) into red (4), while the foreground keeps its brightness through bold.
    Rgb (*shown_as_background)(int colour);
  };
  const auto text_colour = [](int i) { return kTextColours[i]; };
  const auto nearest_256 = [](int i) { return kNearest256[i]; };
  const Case cases[] = {
      {{"24-bit", "xterm-256color", "truecolor"}, {"24bit"}, text_colour, text_colour},
      {{"256", "xterm-256color", {}}, {"256"}, nearest_256, nearest_256},
      {{"16", "vel3-16color", {}, true}, {"8", "bright"}, text_colour, text_colour},
      // Bright foregrounds in bold, which the terminal shows bright; bright
      // backgrounds as their dark colours.
      {{"8", "xterm", {}}, {"8", "bold"}, text_colour, [](int i) { return kTextColours[i & 7]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announcement.name);
    PtyRun run(80, 25, DrawEveryColour, EnvironmentOf(c.announcement));
    ASSERT_TRUE(run.wait_for_output(
        [](const std::string& output) { return output.find('A') != std::string::npos; }));
    run.send("x");
    EXPECT_EQ(run.wait(), 0);
    TerminalInterpreter terminal(80, 25);
    terminal.feed(run.output());
    EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
    // The sets must be equal, so a kind that is missing fails as much as one that was not
    // announced.
    EXPECT_EQ(terminal.colour_kinds(), c.kinds_sent);
    // The prompt's line feed has scrolled the screen's first row away: it
    // was the terminal's first, so look at what was drawn before the end.
    TerminalInterpreter before_end(80, 25);
    const std::string output = run.output();
    // Cuts at the last reset followed by line wrapping switched on, which begins the giving back.
    // Were the pair absent, rfind would return npos and substr would keep the whole output.
    before_end.feed(output.substr(0, output.rfind("\x1b[0m\x1b[?7h")));
    for (int i = 0; i < 16; ++i) {
      SCOPED_TRACE("text colour " + std::to_string(i));
      EXPECT_EQ(before_end.cell(0, i).foreground, c.shown(i));
      // Cell i was drawn on background 15 - i, so the expected colour is looked up in the same
      // reversed order.
      EXPECT_EQ(before_end.cell(0, i).background, c.shown_as_background(15 - i));
    }
  }
}

// Two different colours can become one when a kind has fewer of them. Without bold, dark grey (8)
// would show as black (8 & 7 = 0) and vanish on black, so brown is expected; with bold, it stays
// apart as bold black. Only where the adapter's two colours are equal may the text be invisible.
TEST(TerminalColours, NoCellIsDrawnInItsOwnBackgroundColourUnlessTheColoursAreEqual) {
  struct Case {
    const char* name;
    ColourKind kind;
    int foreground;
    int background;
    // The text colour the foreground is drawn in.
    int drawn;
  };
  const Case cases[] = {
      {"8: dark grey on black is bold black", ColourKind::k8, 8, 0, 8},
      {"8: light grey on white is white, bold light grey", ColourKind::k8, 7, 15, 15},
      {"8: blue on light blue is light blue, bold blue", ColourKind::k8, 1, 9, 9},
      {"8: white on white", ColourKind::k8, 15, 15, 15},
      {"8: black on black", ColourKind::k8, 0, 0, 0},
      {"8 without bold: dark grey on black is brown", ColourKind::k8WithoutBold, 8, 0, 6},
      {"8 without bold: white on light grey is light cyan", ColourKind::k8WithoutBold, 15, 7, 11},
      {"16: a colour apart from its background stays", ColourKind::k16, 8, 0, 8},
      {"16: light grey on white stays", ColourKind::k16, 7, 15, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ForegroundSeenOn(c.kind, kTextColours[c.foreground], kTextColours[c.background]),
              kTextColours[c.drawn]);
  }
}

// Opening a FIFO for reading normally blocks until something opens it for writing, so an entry of
// this sort could hang the program. The test expects a warning with the path, and sixteen colours
// instead of the fewer that a missing entry gives.
TEST(TerminalColours, AnEntryThatIsNoRegularFileIsNotReadAndGivesSixteenColours) {
  char folder_pattern[] = "/tmp/vel3-terminfo-XXXXXX";
  // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable array.
  ASSERT_NE(mkdtemp(folder_pattern), nullptr);
  const std::string folder = folder_pattern;
  // A terminfo folder keeps its entries in subfolders named after their first letter, here v for
  // vel3-fifo.
  ASSERT_EQ(mkdir((folder + "/v").c_str(), 0700), 0);
  const std::string fifo = folder + "/v/vel3-fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("TERM", "vel3-fifo", 1);
  setenv("TERMINFO", folder.c_str(), 1);
  unsetenv("TERMINFO_DIRS");
  // COLORTERM can settle the kind whatever TERM says, and the FIFO would then not decide the
  // result.
  unsetenv("COLORTERM");
  const TerminalColours colours = ColoursOfTerminal();
  EXPECT_STREQ(NameOf(colours.kind), "16");
  EXPECT_NE(colours.warning.find(fifo + " is not a regular file"), std::string::npos)
      << colours.warning;
  // Removed from the inside out, because rmdir takes only empty folders.
  unlink(fifo.c_str());
  rmdir((folder + "/v").c_str());
  rmdir(folder.c_str());
}

}  // namespace
}  // namespace vel3::frontends
