/*
 * Runs the article viewer on scripted keys and checks the text screen, the viewer's global state
 * and the way the run ended. A test first writes a content file into the issue folder, then runs
 * the viewer through the fixture, and then looks at the cells of the finished run. Article rows go
 * to screen rows 9 to 24, a page of 16, with the percentage at the left of row 8 and the author
 * and title at the right of rows 7 and 8. What the viewer does not write over must still match the
 * frame picture.
 */
#include "content/article_viewer.h"

#include <filesystem>

#include "magazine_test.h"
#include "resources/pictures.h"
#include "resources/screen_image.h"

namespace vel3::magazine_tests {
namespace {

using content::ViewerState;

// "arti" item 2 opens this file.
constexpr std::string_view kArticleFile = "Urdo.Bin";

// The screen helpers read run_, which is null until a run was made, so View or an own MagazineRun
// has to come first. folder_ is declared before run_ and is therefore destroyed after it.
class ArticleViewer : public ::testing::Test {
 protected:
  // Runs the viewer on an entry of `rows` rows until the key script is used
  // up, and keeps the run for looking at the screen.
  RunOutcome View(std::string_view keys, std::uint8_t rows, std::string_view key = "arti",
                  std::uint8_t item = 2, std::string_view author = "an author",
                  std::string_view title = "a title") {
    // A new run replaces the one before, so the helpers see the screen of the latest call only.
    run_ = std::make_unique<MagazineRun>(folder_, keys);
    // View takes the author before the title, but ViewArticle takes the title first. Both are
    // string views, so the compiler would not notice a swap.
    return run_->Run([=] { content::ViewArticle(rows, key, title, author, item); });
  }

  // Three places for the number, right-aligned, and the percent sign in column 4.
  std::string Percent() { return run_->PageText(8, 1, 4); }
  // Whether a screen row holds content row r, every cell as the file has it.
  bool ShowsContentRow(int screen_row, int r) {
    // Content rows count from 0 and screen columns from 1. A cell is two bytes, the character and
    // then its attribute, so column 80 is at bytes 158 and 159 of the row.
    const auto row = ContentRow(r);
    for (int column = 1; column <= 80; ++column) {
      const std::size_t offset = static_cast<std::size_t>(column - 1) * 2;
      if (run_->CharAt(column, screen_row) != row[offset] ||
          run_->AttributeAt(column, screen_row) != row[offset + 1]) {
        return false;
      }
    }
    return true;
  }
  // A failed ASSERT leaves only this helper: the first wrong cell is reported and the calling test
  // goes on.
  void ExpectFrameCells(int first_row, int last_row) {
    const std::uint8_t* frame = resources::FirstTextPage(resources::ViewerScreen).data();
    for (int row = first_row; row <= last_row; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const std::uint32_t offset = platform::CellOffset(column, row);
        ASSERT_EQ(run_->CharAt(column, row), frame[offset]) << column << ", " << row;
        ASSERT_EQ(run_->AttributeAt(column, row), frame[offset + 1]) << column << ", " << row;
      }
    }
  }

  IssueFolder folder_;
  std::unique_ptr<MagazineRun> run_;
};

TEST_F(ArticleViewer, MovesThePageAndShowsThePercentage) {
  folder_.Write(kArticleFile, ContentFile(100));
  struct Case {
    int rows;
    const char* keys;
    int top_row;
    const char* percent;
  };
  // The percentage is the last row of the page over the rows of the entry: 40 rows with TopRow 16
  // give (16 + 16) / 40 = 80%. It is rounded, so 20 / 32 = 62.5% shows as 63%, and it stops at
  // 100%. TopRow stays between 0 and rows - 16, or at 0 for an entry of 16 rows or fewer; from 24,
  // PgUp goes to 8 and a second one stops at 0 rather than -8.
  const Case cases[] = {
      {100, "", 0, " 16%"},
      {100, "End", 84, "100%"},
      {100, "End Home", 0, " 16%"},
      {40, "PgDn", 16, " 80%"},
      {40, "PgDn PgDn", 24, "100%"},
      {40, "PgDn PgDn PgDn", 24, "100%"},
      {40, "PgDn PgDn PgUp", 8, " 60%"},
      {40, "PgDn PgDn PgUp PgUp", 0, " 40%"},
      {40, "Down Down Down Up", 2, " 45%"},
      {40, "Up Home PgUp", 0, " 40%"},
      {17, "", 0, " 94%"},
      {17, "Down", 1, "100%"},
      {17, "Down Down", 1, "100%"},
      {17, "PgDn", 1, "100%"},
      {17, "End", 1, "100%"},
      {32, "Down Down Down Down", 4, " 63%"},
      {10, "Down PgDn End", 0, "100%"},
      {16, "Down PgDn End", 0, "100%"},
      // The codes of "P", "Q", "O", "G", "H", "I" are those of the keys.
      {100, "'P'", 1, " 17%"},
      {100, "'Q'", 16, " 32%"},
      {100, "'O' 'H'", 83, " 99%"},
      {100, "'O' 'I' 'G'", 0, " 16%"},
      {100, "'p' 'q' 'o' 'x' Left", 0, " 16%"},
      // An entry of no rows lies wholly above the bottom of the page.
      {0, "", 0, "100%"},
      {0, "Down End", 0, "100%"},
  };
  for (const Case& c : cases) {
    const RunOutcome outcome = View(c.keys, static_cast<std::uint8_t>(c.rows));
    // The keys ran out while the viewer still waited for one, so none of them made it leave.
    ASSERT_TRUE(outcome.script_used_up) << c.rows << ": " << c.keys;
    EXPECT_EQ(ViewerState.TopRow, c.top_row) << c.rows << ": " << c.keys;
    EXPECT_EQ(Percent(), c.percent) << c.rows << ": " << c.keys;
    // The low four bits of an attribute are the text colour: the number is in 15, the percent sign
    // in 4.
    EXPECT_EQ(run_->AttributeAt(1, 8) & 0x0F, 15);
    EXPECT_EQ(run_->AttributeAt(4, 8) & 0x0F, 4);
    EXPECT_TRUE(ShowsContentRow(9, c.top_row)) << c.rows << ": " << c.keys;
    // The file has 100 rows in these cases, so the page is full even where the entry claims 10
    // rows or none: the entry's rows limit the scrolling, not the drawing.
    EXPECT_TRUE(ShowsContentRow(24, c.top_row + 15)) << c.rows << ": " << c.keys;
  }
}

TEST_F(ArticleViewer, DrawsTheFrameAuthorAndTitle) {
  folder_.Write(kArticleFile, ContentFile(40));
  View("", 40, "arti", 2, "by someone", "Some Title");
  // Rows 7 and 8 are left out of the frame check because the author, the title and the percentage
  // are written there; rows 9 to 24 hold the article.
  ExpectFrameCells(1, 6);
  EXPECT_EQ(run_->PageText(7, 59, 68), "by someone");
  EXPECT_EQ(run_->PageText(8, 59, 68), "Some Title");
  EXPECT_EQ(run_->AttributeAt(59, 7) & 0x0F, 15);
  EXPECT_EQ(run_->AttributeAt(68, 8) & 0x0F, 15);
  ExpectFrameCells(25, 25);
}

TEST_F(ArticleViewer, LeavesWithEscOrEnterAndLeavesTheScreen) {
  folder_.Write(kArticleFile, ContentFile(40));
  for (const char* keys : {"PgDn Esc", "PgDn Enter"}) {
    const RunOutcome outcome = View(keys, 40);
    // Keys left over or not, the viewer returned by itself here instead of asking for more than
    // the script holds.
    EXPECT_FALSE(outcome.script_used_up) << keys;
    EXPECT_EQ(outcome.exit_code, 0) << keys;
    // The page reached by PgDn, with its percentage, is still on the screen after the viewer
    // returned.
    EXPECT_TRUE(ShowsContentRow(9, 16)) << keys;
    EXPECT_EQ(Percent(), " 80%") << keys;
  }
}

TEST_F(ArticleViewer, ShowsShortFilesAndLongOnesAsFarAsThePageGoes) {
  struct Case {
    int file_rows;
    int rows;
    const char* keys;
    int last_row_shown;  // screen row
  };
  // A file of 10 rows fills screen rows 9 to 18 and leaves the frame in 19 to 24. One of 20 rows
  // fills the page down to row 24 although its entry says 10, and the keys still cannot scroll it.
  const Case cases[] = {
      {10, 10, "", 18},
      {10, 10, "PgDn Down", 18},
      {20, 10, "", 24},
      {20, 10, "PgDn End Down", 24},
  };
  for (const Case& c : cases) {
    folder_.Write(kArticleFile, ContentFile(c.file_rows));
    View(c.keys, static_cast<std::uint8_t>(c.rows));
    EXPECT_EQ(ViewerState.TopRow, 0);
    for (int row = 9; row <= c.last_row_shown; ++row) {
      EXPECT_TRUE(ShowsContentRow(row, row - 9)) << c.file_rows << " rows, screen row " << row;
    }
    if (c.last_row_shown < 24)
      ExpectFrameCells(c.last_row_shown + 1, 24);
  }
}

TEST_F(ArticleViewer, ShowsOnlyTheFrameWhenTheFileDoesNotOpen) {
  // "arti" has no item 13 and "Arti" is no key: both go to the fallback path on
  // drive C:, which this machine does not have.
  folder_.Write(kArticleFile, ContentFile(40));
  // The same file name in the issue folder must not be picked up in place of the full path on
  // drive C:.
  folder_.Write("Ulkan.Bin", ContentFile(40));
  struct Case {
    const char* key;
    std::uint8_t item;
  };
  for (const Case& c : {Case{"arti", 13}, Case{"arti", 0}, Case{"Arti", 2}, Case{"zzz", 1}}) {
    const RunOutcome outcome = View("PgDn", 40, c.key, c.item);
    EXPECT_TRUE(outcome.script_used_up) << c.key << " " << int{c.item};
    EXPECT_EQ(ViewerState.ArticleName.text(), "C:\\Velmora\\Vel3\\Dat\\Ulkan.Bin");
    // Paging goes by the entry's 40 rows alone, so TopRow and the percentage move as if the file
    // were there.
    EXPECT_EQ(ViewerState.TopRow, 16);
    EXPECT_EQ(Percent(), " 80%");
    ExpectFrameCells(9, 25);
  }
}

TEST_F(ArticleViewer, FindsTheFallbackPathOnDriveCWhereTheMachineHasOne) {
  const IssueFolder drive_c;
  std::filesystem::create_directories(drive_c.path() / "Velmora" / "Vel3" / "Dat");
  drive_c.Write("Velmora/Vel3/Dat/Ulkan.Bin", ContentFile(20));
  // The third argument is the folder that serves as drive C: in this run.
  run_ = std::make_unique<MagazineRun>(folder_, "", drive_c.path());
  run_->Run([] { content::ViewArticle(20, "arti", "a title", "an author", 13); });
  EXPECT_TRUE(ShowsContentRow(9, 0));
  EXPECT_TRUE(ShowsContentRow(24, 15));
}

TEST_F(ArticleViewer, PicksTheContentFileBySectionKeyAndItem) {
  struct Case {
    const char* key;
    std::uint8_t item;
    const char* name;
  };
  const Case cases[] = {
      {"intro", 1, "Tarq1.Bin"}, {"arti", 12, "zanko.Bin"},    {"inter", 4, "pLORK.Bin"},
      {"asc11", 16, "16.Bin"},   {"packs", 1, "MurvYlto.Bin"}, {"group", 8, "Murv2.Bin"},
      {"bb5", 2, "Snarvo.Bin"},
  };
  for (const Case& c : cases) {
    folder_.Write(c.name, ContentFile(20));
    View("", 20, c.key, c.item);
    EXPECT_EQ(ViewerState.ArticleName.text(), c.name);
    EXPECT_TRUE(ShowsContentRow(24, 15)) << c.name;
    // Only the file of the current case is in the folder, so a wrong choice finds no file to show.
    std::filesystem::remove(folder_.path() / c.name);
  }
}

TEST_F(ArticleViewer, OpensAReadOnlyContentFile) {
  folder_.Write(kArticleFile, ContentFile(20));
  // With no write permission left on the file, opening it for writing as well as reading would be
  // refused to an ordinary user.
  std::filesystem::permissions(folder_.path() / kArticleFile,
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::group_read |
                                   std::filesystem::perms::others_read);
  View("", 20);
  EXPECT_TRUE(ShowsContentRow(9, 0));
}

TEST_F(ArticleViewer, WrapsALongAuthorUnderThePercentageOfTheNextKey) {
  folder_.Write(kArticleFile, ContentFile(40));
  const std::string author = "abcdefghijklmnopqrstuvwxy";
  View("", 40, "arti", 2, author);
  // Columns 59 to 80 hold 22 of the 25 letters. The last three go on at the start of row 8, over
  // the number, and leave the percent sign in column 4; the next key draws the number again.
  EXPECT_EQ(run_->PageText(7, 59, 80), author.substr(0, 22));
  EXPECT_EQ(run_->PageText(8, 1, 4), "wxy%");
  View("PgDn", 40, "arti", 2, author);
  EXPECT_EQ(Percent(), " 80%");
}

TEST_F(ArticleViewer, EndsTheProgramWithError100OnAPartialRow) {
  struct Case {
    const char* name;
    std::string file;
    int rows;
    const char* keys;
  };
  // A file that ends after a whole row within the page is no error, as the short files above show.
  // An error needs a row cut short, or a page with no row at all: after two PgDn the page starts
  // at row 24 of a file with 20, and End in the second case has to skip 24 rows and meets the
  // partial one on the way.
  const Case cases[] = {
      {"a partial row on the first page", ContentFile(10, 80), 10, ""},
      {"a partial row among the rows skipped", ContentFile(20, 80), 40, "End"},
      {"an empty file", ContentFile(0), 10, ""},
      {"a page past the end of the file", ContentFile(20), 40, "PgDn PgDn"},
  };
  for (const Case& c : cases) {
    folder_.Write(kArticleFile, c.file);
    const RunOutcome outcome = View(c.keys, static_cast<std::uint8_t>(c.rows));
    EXPECT_EQ(outcome.exit_code, 100) << c.name;
    // Only the start of the message is compared, since what follows "at" is not fixed by this
    // test.
    EXPECT_EQ(outcome.out.rfind("Runtime error 100 at ", 0), 0u) << c.name << ": " << outcome.out;
  }
}

}  // namespace
}  // namespace vel3::magazine_tests
