/*
 * Checks that ShowsArticleViewer tells the article viewer's screen from others by cells that an
 * entry's text leaves alone. Each case builds a whole text page, either a stock picture as it is
 * or one with text written over it, and states the expected answer. Text in the entry's own areas
 * must keep the answer yes, while one changed cell in the top or the bottom row must turn it to
 * no.
 */
#include "app/article_viewer_shown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "resources/pictures.h"

namespace vel3::frontends {
namespace {

using app::ShowsArticleViewer;

using Cells = std::array<std::uint8_t, 4000>;

// The copy has no bounds check, so the first page must not exceed 4000 bytes: 80 x 25 cells of a
// character and an attribute.
Cells PageOf(const resources::ScreenImage& picture) {
  Cells cells{};
  const auto page = resources::FirstTextPage(picture);
  std::copy(page.begin(), page.end(), cells.begin());
  return cells;
}

// Writes `text` in white at 1-based (column, row), as the viewer writes its
// author, title and position.
void Write(Cells& cells, int column, int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Column 59 of row 7 gives 6 * 160 + 58 * 2 = 1076. Nothing stops at the margin, so longer
    // text runs on into the next row.
    const std::size_t at = static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2) + i * 2;
    cells[at] = static_cast<std::uint8_t>(text[i]);
    cells[at + 1] = 0x0F;
  }
}

struct ScreenCase {
  const char* name;
  std::function<Cells()> screen;
  bool viewer;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside ScreenCase.
void PrintTo(const ScreenCase& screen, std::ostream* out) {
  *out << screen.name;
}

class ArticleViewerShown : public testing::TestWithParam<ScreenCase> {};

TEST_P(ArticleViewerShown, IsKnownByTheFrameNothingWritesOver) {
  const Cells cells = GetParam().screen();
  EXPECT_EQ(ShowsArticleViewer(cells), GetParam().viewer);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ArticleViewerShown,
    testing::Values(
        ScreenCase{"the viewer's picture", [] { return PageOf(resources::ViewerScreen); }, true},
        ScreenCase{"an entry with its author, title, position and page",
                   [] {
                     Cells cells = PageOf(resources::ViewerScreen);
                     Write(cells, 59, 7, "ochre_wyrm");
                     Write(cells, 59, 8, "The half-block trick");
                     Write(cells, 1, 8, " 51%");
                     for (int row = 9; row <= 24; ++row)
                       Write(cells, 1, row, std::string(80, '#'));
                     return cells;
                   },
                   true},
        ScreenCase{"the header art changed",
                   [] {
                     Cells cells = PageOf(resources::ViewerScreen);
                     Write(cells, 1, 1, "x");
                     return cells;
                   },
                   false},
        ScreenCase{"the band changed",
                   [] {
                     Cells cells = PageOf(resources::ViewerScreen);
                     // Column 80 of row 25 is the last cell, bytes 3998 and 3999.
                     Write(cells, 80, 25, "x");
                     return cells;
                   },
                   false},
        ScreenCase{"the main menu", [] { return PageOf(resources::MenuScreen); }, false},
        ScreenCase{"the section list", [] { return PageOf(resources::SectionScreen); }, false},
        ScreenCase{"the help screen", [] { return PageOf(resources::HelpScreen); }, false},
        ScreenCase{"a blank screen", [] { return Cells{}; }, false}),
    [](const testing::TestParamInfo<ScreenCase>& info) {
      // Test names cannot hold spaces or punctuation: "the viewer's picture" becomes
      // the_viewer_s_picture. Two descriptions must not end up the same.
      std::string name;
      for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace vel3::frontends
