// The magazine's own font in the terminal: its small capitals, drawn in the
// places of the capitals, read as the lowercase letters they look like, so
// that the terminal reads the words the screen shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/terminal_screen.h"
#include "machine/cp437.h"
#include "magazine_test.h"

namespace vel3::magazine_tests {
namespace {

std::string RowText(const frontends::TerminalScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < 80; ++column)
    machine::AppendUtf8(text, screen.at(row, column).character);
  return text;
}

TEST(MagazineInTheTerminal, ReadsTheWordsTheScreenShows) {
  struct Case {
    const char* where;
    const char* keys;
    std::vector<std::string> words;
  };
  // What the window shows, read off its picture.
  const Case cases[] = {
      {"main menu", "Space", {"f1;help", "menu art by m0thlanternix for velmora issue three"}},
      {"help",
       "Space F1",
       {"help menu_", "up/go up 1", "down/go down 1", "enter/view article", "esc/exit emag",
        "f1/this menu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    IssueFolder folder;
    folder.WriteIndex(StandardIndex());
    MagazineRun run(folder, c.keys);
    run.Run();
    frontends::GlyphCharacters characters;
    const frontends::TerminalScreen screen = ScreenOf(run.machine().vga(), 0, characters);
    std::string all;
    for (int row = 0; row < 25; ++row)
      all += RowText(screen, row) + '\n';
    for (const std::string& words : c.words)
      EXPECT_NE(all.find(words), std::string::npos) << words << " in\n" << all;
  }
}

}  // namespace
}  // namespace vel3::magazine_tests
