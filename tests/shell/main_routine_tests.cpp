#include "shell/main_routine.h"

#include "content/article_viewer.h"
#include "machine/adapter_font.h"
#include "magazine_test.h"
#include "shell/mag_state.h"

namespace vel3::magazine_tests {
namespace {

using content::ViewerState;
using shell::MagState;

class MainRoutine : public ::testing::Test {
 protected:
  MainRoutine() {
    folder_.WriteIndex(StandardIndex());
    folder_.Write("Urdo.Bin", ContentFile(44));
  }

  RunOutcome Run(std::string_view keys) {
    run_ = std::make_unique<MagazineRun>(folder_, keys);
    return run_->Run();
  }

  void ExpectFarewell() {
    EXPECT_TRUE(run_->ShowsPicture(resources::ExitScreen));
    EXPECT_EQ(run_->Cursor(), (std::pair{1, 24}));
    // The cursor is on (bit 5 of the cursor start register clear) and the
    // adapter shows page 0 unmoved.
    EXPECT_EQ(run_->ReadCrtc(0x0A) & 0x20, 0);
    EXPECT_EQ(run_->ReadCrtc(0x0C), 0);
    EXPECT_EQ(run_->ReadCrtc(0x0D), 0);
    EXPECT_EQ(run_->ReadCrtc(0x08), 0);
    // The mode set brought back the adapter's own c in place of the logo.
    for (int line = 0; line < 16; ++line) {
      EXPECT_EQ(run_->machine().vga().plane_byte(2, static_cast<std::uint16_t>('c' * 32 + line)),
                machine::kAdapterFont['c' * 16 + line])
          << line;
    }
  }

  IssueFolder folder_;
  std::unique_ptr<MagazineRun> run_;
};

TEST_F(MainRoutine, DiscardsTheKeyThatEndsTheTitleWhole) {
  // Had the key reached the menu, Esc would leave on another item, or the
  // help screen would wait for a key the script does not have.
  for (const char* key : {"Space", "Down", "Up", "F1", "'P'", "Enter", "Esc", "PgDn"}) {
    const RunOutcome outcome = Run(std::string(key) + " Esc");
    EXPECT_FALSE(outcome.script_used_up) << key;
    EXPECT_EQ(outcome.exit_code, 0) << key;
    EXPECT_EQ(MagState.Selected, 1) << key;
  }
}

TEST_F(MainRoutine, EndsOnTheFarewellScreenWithExitCodeZero) {
  const RunOutcome outcome = Run("Space Esc");
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_TRUE(outcome.out.empty());
  ExpectFarewell();
}

// The whole road of one reading: the title, the menu down to the articles,
// their second entry in the viewer, back to the list, back to the menu, and
// out through the farewell screen.
TEST_F(MainRoutine, RunsTheRoadOfOneReading) {
  bool viewer_shown = false;
  bool list_back_on_entry_2 = false;
  run_ = std::make_unique<MagazineRun>(folder_,
                                       "Space Down Enter Down Enter PgDn Up Home End Esc Esc Esc");
  run_->front_end().on_present = [&](const machine::PresentedFrame&) {
    if (run_->ShownText(8, 59, 80) == EntryTitle("arti", 2).substr(0, 22))
      viewer_shown = true;
    if (viewer_shown && run_->ShownText(13, 30, 60).starts_with("\\2\\.\\arti entry 2")) {
      list_back_on_entry_2 = true;
    }
  };
  const RunOutcome outcome = run_->Run();

  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_TRUE(viewer_shown);
  EXPECT_TRUE(list_back_on_entry_2);
  EXPECT_EQ(MagState.SectionKey.text(), "arti");
  EXPECT_EQ(MagState.EntryTitle.text(), EntryTitle("arti", 2));
  EXPECT_EQ(MagState.EntryAuthor.text(), EntryAuthor("arti", 2));
  EXPECT_EQ(MagState.EntryLines, 20);
  EXPECT_EQ(ViewerState.ArticleName.text(), "Urdo.Bin");
  EXPECT_EQ(ViewerState.TotalRows, 20);
  EXPECT_EQ(ViewerState.TopRow, 4);
  ExpectFarewell();
}

TEST_F(MainRoutine, GivesTheViewerTheLowEightBitsOfTheLength) {
  struct Case {
    const char* length;
    int rows;
    int top_row_at_end;
  };
  for (const Case& c : {Case{"300", 44, 28}, Case{"256", 0, 0}, Case{"$1F", 31, 15}}) {
    folder_.WriteIndex(Section("arti", {{"first", "a", "b", "4"}, {"second", "c", "d", c.length}}));
    EXPECT_TRUE(Run("Space Down Enter Down Enter End").script_used_up) << c.length;
    EXPECT_EQ(ViewerState.TotalRows, c.rows) << c.length;
    EXPECT_EQ(ViewerState.TopRow, c.top_row_at_end) << c.length;
    EXPECT_EQ(run_->PageText(8, 1, 4), "100%") << c.length;
  }
}

}  // namespace
}  // namespace vel3::magazine_tests
