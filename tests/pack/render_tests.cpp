#include "tools/pack/issue_render.h"

#include "pack_test.h"
#include "tools/pack/issue_build.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  bool operator==(const Rgb&) const = default;
};

Rgb PixelOf(const tools::Picture& picture, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
  return {picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2]};
}

Rgb PixelOf(const tools::IndexedPicture& picture, int x, int y) {
  const std::uint32_t pixel =
      picture.colours.at(picture.indices.at(static_cast<std::size_t>(y) * picture.width + x));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&pixel);
  return {bytes[0], bytes[1], bytes[2]};
}

// Whether every pixel of the rectangle is `colour`.
template <typename Picture>
bool AllOf(const Picture& picture, int x, int y, int width, int height, Rgb colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      if (PixelOf(picture, column, row) != colour)
        return false;
    }
  }
  return true;
}

template <typename Picture>
bool AnyOf(const Picture& picture, int x, int y, int width, int height, Rgb colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      if (PixelOf(picture, column, row) == colour)
        return true;
    }
  }
  return false;
}

constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kLightRed{0xFF, 0x55, 0x55};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};

class Render : public ::testing::Test {
 protected:
  Render() {
    WriteSourceFolder(source_, FixtureSections());
    EXPECT_TRUE(tools::BuildIssue(source_.path(), issue_, findings_)) << Listed(findings_);
  }

  tools::Picture Screen(const fs::path& file) {
    return tools::RenderScreen(tools::RenderableRows(file, findings_));
  }

  IssueFolder source_;
  IssueFolder output_parent_;
  fs::path issue_ = output_parent_.path() / "issue";
  tools::Findings findings_;
};

TEST_F(Render, DrawsTheFirstScreenAsTheAdapterShowsIt) {
  const tools::Picture picture = Screen(source_.path() / "one.txt");
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 400);
  // "Hi|" in light red on black in the first three cells of 9x16 dots; the
  // rest of the row is blank.
  EXPECT_TRUE(AnyOf(picture, 0, 0, 27, 16, kLightRed));
  EXPECT_TRUE(AllOf(picture, 27, 0, 720 - 27, 16, kBlack));
  EXPECT_TRUE(AllOf(picture, 0, 32, 720, 400 - 32, kBlack)) << "rows the source does not give";
}

TEST_F(Render, AContentFileLooksLikeTheSourceItWasPackedFrom) {
  for (const auto& [content, source] :
       {std::pair{"Tarq1.Bin", "one.txt"}, std::pair{"Tarq2.Bin", "two.txt"},
        std::pair{"Tarq3.Bin", "art.ans"}}) {
    EXPECT_EQ(Screen(issue_ / content).rgba, Screen(source_.path() / source).rgba) << content;
  }
}

TEST_F(Render, ShowsOnlyTheFirstTwentyFiveRows) {
  source_.Write("long.txt", std::string(25, '\n') + "|12below the screen\n");
  EXPECT_EQ(Screen(source_.path() / "long.txt").rgba, tools::RenderScreen({}).rgba);
}

TEST_F(Render, DrawsAsManyRowsAsAskedOrAll) {
  source_.Write("long.txt", std::string(29, '\n') + "|12row 30\n");
  const std::vector<tools::TextArtRow> rows =
      tools::RenderableRows(source_.path() / "long.txt", findings_);
  struct Case {
    const char* name;
    int rows;
    int height;
  };
  for (const Case& c : {Case{"the viewer's page", tools::kViewerPageRows, 16 * 16},
                        Case{"all", 0, 30 * 16}, Case{"past the end", 32, 32 * 16}}) {
    const tools::IndexedPicture picture = tools::RenderRows(rows, {.rows = c.rows});
    ASSERT_EQ(picture.height, c.height) << c.name;
    EXPECT_EQ(picture.width, 720) << c.name;
    // Row 30 is drawn only in a picture tall enough to hold it.
    if (picture.height >= 30 * 16) {
      EXPECT_TRUE(AnyOf(picture, 0, 29 * 16, 720, 16, kLightRed)) << c.name;
    }
  }
  // What a person reads in the command's line, past the end and short of it.
  const std::vector<tools::TextArtRow> one_row(1, tools::kBlankRow);
  const struct {
    std::vector<tools::TextArtRow> rows;
    int asked;
    const char* said;
  } sayings[] = {
      {rows, 0, "all 30 rows"},
      {rows, 16, "rows 1-16 of 30"},
      {rows, 1, "row 1 of 30"},
      {rows, 32, "all 30 rows and 2 blank rows"},
      {one_row, 16, "its only row and 15 blank rows"},
      {one_row, 0, "its only row"},
      {{}, 16, "16 blank rows"},
      {{}, 0, "1 blank row"},
  };
  for (const auto& saying : sayings)
    EXPECT_EQ(tools::RenderedRows(saying.rows, {.rows = saying.asked}), saying.said) << saying.said;
}

// A cell with attribute bit 7 over red: the reader blinks it, showing the
// character in dark red in one phase; iCE colours make the background bright.
TEST_F(Render, AttributeBitSevenBlinksOrBrightensTheBackground) {
  tools::TextArtRow row = tools::kBlankRow;
  row[0] = 0xDB;  // a full block in white
  row[1] = 0xCF;
  row[2] = ' ';
  row[3] = 0xCF;
  const Rgb kRed{0xAA, 0x00, 0x00};
  const Rgb kWhite{0xFF, 0xFF, 0xFF};
  const tools::IndexedPicture blinking = tools::RenderRows({row}, {.rows = 1});
  EXPECT_TRUE(AllOf(blinking, 0, 0, 8, 16, kWhite)) << "the phase that shows the character";
  EXPECT_TRUE(AllOf(blinking, 9, 0, 9, 16, kRed));
  const tools::IndexedPicture ice =
      tools::RenderRows({row}, {.rows = 1, .bit7 = tools::AttributeBit7::kBrightBackground});
  EXPECT_TRUE(AllOf(ice, 0, 0, 8, 16, kWhite));
  EXPECT_TRUE(AllOf(ice, 9, 0, 9, 16, kLightRed));
}

TEST_F(Render, LeavesOutAPartialRowAndSaysSo) {
  source_.Write("partial.bin", ContentOf("one.txt") + "1234567");
  const std::vector<tools::TextArtRow> rows =
      tools::RenderableRows(source_.path() / "partial.bin", findings_);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_NE(FindingWith(findings_, "the 7 bytes of a partial row at the end are not drawn"),
            nullptr)
      << Listed(findings_);
}

TEST_F(Render, DrawsOnlyContentFilesAndSources) {
  source_.Write("notes.doc", "words");
  EXPECT_THROW(Screen(source_.path() / "notes.doc"), tools::TextArtError);
}

// The sheet: five tiles to a row, each 360x200 under a label of 16 lines, 8
// pixels apart and from the edges.
constexpr int kTileX = 8;
constexpr int kTileStepX = 368;
constexpr int kTileY = 8 + 16;
constexpr int kTileStepY = 224;

TEST_F(Render, AContactSheetShowsEveryEntryUnderItsLabel) {
  fs::remove(issue_ / "Urdo.Bin");
  const tools::Picture sheet = tools::ContactSheet(issue_, findings_);
  EXPECT_EQ(sheet.width, 5 * 360 + 6 * 8);
  EXPECT_EQ(sheet.height, 10 * 216 + 11 * 8);
  // Tile 1, intro entry 1: "Hi|" in red at its top left, under a blue label.
  EXPECT_TRUE(AnyOf(sheet, kTileX, kTileY, 14, 8, kLightRed));
  EXPECT_TRUE(AnyOf(sheet, kTileX, kTileY - 16, 360, 16, kBlue));
  // Tile 5, arti entry 2: its file is missing, so the tile stays black.
  EXPECT_TRUE(AllOf(sheet, kTileX + 4 * kTileStepX, kTileY, 360, 200, kBlack));
  EXPECT_FALSE(AllOf(sheet, kTileX + 3 * kTileStepX, kTileY, 360, 200, kBlack));
  const tools::Finding* missing = FindingWith(findings_, "the content file is missing");
  ASSERT_NE(missing, nullptr) << Listed(findings_);
  EXPECT_EQ(missing->file, (issue_ / "Urdo.Bin").string());
  // The last entry, bb5 2, in the tenth row.
  EXPECT_FALSE(AllOf(sheet, kTileX + 4 * kTileStepX, kTileY + 9 * kTileStepY, 360, 200, kBlack));
}

// As check finds, the magazine stops at an index it cannot read.
TEST_F(Render, AContactSheetOfAnIssueWhoseIndexIsAFolderIsAnError) {
  fs::remove(issue_ / "Vel3.Dat");
  fs::create_directory(issue_ / "Vel3.Dat");
  tools::ContactSheet(issue_, findings_);
  const tools::Finding* index = FindingWith(findings_, "the index cannot be read");
  ASSERT_NE(index, nullptr) << Listed(findings_);
  EXPECT_EQ(index->severity, tools::Severity::kError);
  EXPECT_EQ(index->file, (issue_ / "Vel3.Dat").string());
  EXPECT_NE(index->message.find("it is a folder"), std::string::npos) << index->message;
}

}  // namespace
}  // namespace vel3::pack_tests
