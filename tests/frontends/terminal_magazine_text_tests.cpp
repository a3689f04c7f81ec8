// The magazine's own font in the terminal: each letter reads as the case it
// looks like on the screen, glyph by glyph (the font draws some capitals as
// capitals, some as small letters of a capital's height or taller), so that
// the terminal reads the words the screen shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_screen.h"
#include "machine/cp437.h"
#include "magazine_test.h"
#include "resources/mag_font.h"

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
      // The help's capitals of a capital's height stand above the small
      // letters on the screen too; its D rises as high as a small d.
      {"help",
       "Space F1",
       {"help menu_", "up/go up 1", "dOWN/go dOWN 1", "eNTeR/view aRTicle", "eSC/exit emAg",
        "f1/this meNU"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    IssueFolder folder;
    folder.WriteIndex(StandardIndex());
    MagazineRun run(folder, c.keys);
    run.Run();
    frontends::GlyphCharacters characters;
    const frontends::TerminalScreen screen =
        ScreenOf(run.machine().vga().text_cells(0), characters);
    std::string all;
    for (int row = 0; row < 25; ++row)
      all += RowText(screen, row) + '\n';
    for (const std::string& words : c.words)
      EXPECT_NE(all.find(words), std::string::npos) << words << " in\n" << all;
  }
}

TEST(MagazineInTheTerminal, EachLetterOfTheFontReadsAsTheCaseItLooksLike) {
  struct Case {
    const char* codes;
    const char* reads;
  };
  // What the window shows for these codes, read off its picture: the
  // editorial's capitals, and the menu's "F1;HELP" drawn as small letters.
  const Case cases[] = {
      {"Thank you. Velmora 3", "Thank you. Velmora 3"},
      {"What is in here", "What is in here"},
      {"Two of the old nodes went quiet", "Two of the old nodes went quiet"},
      {"F1;HELP", "f1;help"},
      {"menu art by m0thlanternix", "menu art by m0thlanternix"},
  };
  frontends::Font font{};
  for (int code = 0; code < 256; ++code)
    std::copy_n(resources::MagFont.begin() + code * frontends::kGlyphLines, frontends::kGlyphLines,
                font[code].begin());
  const std::array<std::uint8_t, 256> shown = frontends::BuiltInCodesLike(font);
  for (const Case& c : cases) {
    std::string reads;
    for (const char* code = c.codes; *code != '\0'; ++code)
      reads += static_cast<char>(shown[static_cast<unsigned char>(*code)]);
    EXPECT_EQ(reads, c.reads) << c.codes;
  }
}

}  // namespace
}  // namespace vel3::magazine_tests
