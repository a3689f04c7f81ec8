// Text quoted from a file, as every message shows it: what a terminal would
// act on is shown escaped, everything else as it is.

#include "output/shown_text.h"

#include <gtest/gtest.h>

namespace vel3::output {
namespace {

TEST(ShownText, EscapesWhatATerminalActsOnAndNothingElse) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view shown;
  };
  const Case cases[] = {
      {"printable ASCII", "The half-block trick", "The half-block trick"},
      {"characters beyond ASCII", "caf\xC3\xA9 \xE2\x96\x80", "caf\xC3\xA9 \xE2\x96\x80"},
      {"a CSI sequence", "\x1B[2J", "U+001B[2J"},
      {"an OSC title ended by BEL", "\x1B]0;x\x07", "U+001B]0;xU+0007"},
      {"NUL, tab, newline", std::string_view("a\0\t\n", 4), "aU+0000U+0009U+000A"},
      {"DEL", "\x7F", "U+007F"},
      {"C1 CSI as UTF-8", "\xC2\x9B", "U+009B"},
      {"C1 bytes of code page 437", "\x9B\x90\x9C", "\\x9B\\x90\\x9C"},
      {"a sequence cut short", "\xE2\x96", "\\xE2\\x96"},
      {"an overlong ESC", "\xC0\x9B", "\\xC0\\x9B"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShownText(c.text), c.shown) << c.name;
}

TEST(ShownMessage, KeepsItsLineBreaksAndEscapesTheRest) {
  EXPECT_EQ(ShownMessage("cannot read a\x1B[2J\nRun vel3 --help\n"),
            "cannot read aU+001B[2J\nRun vel3 --help\n");
  EXPECT_EQ(ShownMessage("one line\r\tend"), "one lineU+000DU+0009end");
  EXPECT_EQ(ShownMessage(""), "");
}

}  // namespace
}  // namespace vel3::output
