/*
 * Runs the magazine on scripted keys over a throwaway issue folder and checks what its section
 * list leaves on the text page, in the cell attributes and in the global MagState. The fixture
 * writes the index and a content file, and Run keeps the finished run in run_ so that a test can
 * read the screen afterwards. KeysToEntry builds the way to an entry, and NeighbourLine,
 * CurrentLine and ListCells build the text expected there. Tests that have to act in the middle of
 * a run build it themselves, because on_present must be set before Run.
 */
#include "shell/section_browse.h"

#include "magazine_test.h"
#include "shell/mag_state.h"

namespace vel3::magazine_tests {
namespace {

using shell::MagState;

// Puts a space before each key, so the result can be appended to a script as it is; zero times
// gives an empty string.
std::string Repeat(std::string_view keys, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += " " + std::string(keys);
  return text;
}

// From the title to entry `entry` of the section of menu item `item`.
std::string KeysToEntry(int item, int entry) {
  // Items and entries count from 1 and the first is already chosen, hence one Down fewer than the
  // number: KeysToEntry(2, 3) is "Space Down Enter Down Down".
  return "Space" + Repeat("Down", item - 1) + " Enter" + Repeat("Down", entry - 1);
}

std::string NeighbourLine(std::string_view key, int entry) {
  return "/" + std::to_string(entry) + "/.." + EntryTitle(key, entry);
}
// The closing backslash comes right after the title, so its column depends on the lengths of both
// number and title.
std::string CurrentLine(std::string_view key, int entry) {
  return "\\" + std::to_string(entry) + "\\.\\" + EntryTitle(key, entry) + "\\";
}
// What columns 30-60 of a list row show of a line.
std::string ListCells(std::string line) {
  // Columns 30 to 60 inclusive are 31 cells. A short line is padded to that and a longer one is
  // cut.
  line.resize(31, ' ');
  return line;
}

class SectionList : public ::testing::Test {
 protected:
  SectionList() {
    folder_.WriteIndex(StandardIndex());
    folder_.Write("Urdo.Bin", ContentFile(20));
  }

  RunOutcome Run(std::string_view keys) {
    run_ = std::make_unique<MagazineRun>(folder_, keys);
    return run_->Run();
  }

  // Declared before run_, so it is destroyed after the run that was given it.
  IssueFolder folder_;
  std::unique_ptr<MagazineRun> run_;
};

// Row 13 holds the current entry, rows 11 and 12 up to two before it, rows 14 to 16 up to three
// after it, and row 10 stays blank. On entry 4 of arti, rows 11 to 16 therefore hold entries 2 to
// 7; near either end the rows without an entry must be blank.
TEST_F(SectionList, ListsTheEntryWithItsNeighbours) {
  struct Case {
    int item;
    int entry;
  };
  // intro has 3 entries, arti 12, bb5 2.
  const Case cases[] = {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 4}, {2, 12}, {7, 1}, {7, 2}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Run(KeysToEntry(c.item, c.entry)).script_used_up);
    const shell::SectionRow& section = shell::SectionTable[c.item - 1];
    const std::string name = std::string(section.key) + " " + std::to_string(c.entry);
    ASSERT_EQ(MagState.ItemIndex, c.entry) << name;

    EXPECT_EQ(run_->PageText(10, 30, 60), ListCells("")) << name;
    EXPECT_EQ(run_->PageText(11, 30, 60),
              ListCells(c.entry >= 3 ? NeighbourLine(section.key, c.entry - 2) : ""))
        << name;
    EXPECT_EQ(run_->PageText(12, 30, 60),
              ListCells(c.entry >= 2 ? NeighbourLine(section.key, c.entry - 1) : ""))
        << name;
    EXPECT_EQ(run_->PageText(13, 30, 60), ListCells(CurrentLine(section.key, c.entry))) << name;
    for (int below = 1; below <= 3; ++below) {
      const int entry = c.entry + below;
      EXPECT_EQ(run_->PageText(13 + below, 30, 60),
                ListCells(entry <= section.total ? NeighbourLine(section.key, entry) : ""))
          << name << " row " << 13 + below;
    }

    const std::string description = EntryDescription(section.key, c.entry);
    // Centres the description: 20 or 21 characters both start at column 28. Columns 4 to 75 are 72
    // cells, which for 20 characters are 24 blanks, the text and 28 blanks. A description of more
    // than 69 characters would make the left count negative, and the cast would turn that into a
    // huge size.
    const int first_column = 38 - static_cast<int>(description.size()) / 2;
    EXPECT_EQ(
        run_->PageText(9, 4, 75),
        std::string(static_cast<std::size_t>(first_column - 4), ' ') + description +
            std::string(static_cast<std::size_t>(76 - first_column) - description.size(), ' '))
        << name;
    EXPECT_EQ(run_->AttributeAt(first_column, 9) & 0x0F, 15) << name;
    EXPECT_TRUE(run_->ShownText(13, 30, 60) == run_->PageText(13, 30, 60)) << name;
  }
}

TEST_F(SectionList, ColoursTheNeighbourAndCurrentLines) {
  Run(KeysToEntry(1, 2));
  // "/1/..intro entry 1" on row 12.
  const std::vector<std::uint8_t> neighbour{8, 7, 8, 8, 8, 7};
  // Only the low four bits, the foreground colour, are compared. The digit and the title's first
  // letter are 7, the slashes and dots 8.
  for (std::size_t i = 0; i < neighbour.size(); ++i) {
    EXPECT_EQ(run_->AttributeAt(30 + static_cast<int>(i), 12) & 0x0F, neighbour[i]) << i;
  }
  // "\2\.\intro entry 2\" on row 13: the title is 13 characters.
  const std::vector<std::uint8_t> current{4, 15, 4, 4, 4, 15};
  for (std::size_t i = 0; i < current.size(); ++i) {
    EXPECT_EQ(run_->AttributeAt(30 + static_cast<int>(i), 13) & 0x0F, current[i]) << i;
  }
  // The title starts at column 35, so its last letter is at 47 and the closing backslash at 48.
  EXPECT_EQ(run_->AttributeAt(35 + 12, 13) & 0x0F, 15);
  EXPECT_EQ(run_->AttributeAt(35 + 13, 13) & 0x0F, 4);
  // The spinner turns in the light grey the current line leaves.
  EXPECT_EQ(run_->PageText(13, 3, 21), "  velmora verezi3  ");
  EXPECT_EQ(run_->AttributeAt(3, 13) & 0x0F, 7);
}

TEST_F(SectionList, WidensTheCurrentLineWithATwoDigitNumber) {
  for (const int entry : {9, 10}) {
    Run(KeysToEntry(2, entry));
    const std::string line = CurrentLine("arti", entry);
    // Both titles have 30 characters: 5 before the title and 1 after it make 36, and the second
    // digit makes 37. That runs past column 60, so the whole line is read here without ListCells.
    EXPECT_EQ(line.size(), entry == 9 ? 36u : 37u);
    EXPECT_EQ(run_->PageText(13, 30, 29 + static_cast<int>(line.size())), line) << entry;
  }
}

// A stray character on the page survives until the list is drawn again, which shows whether the
// last key caused a redraw even though the entry stays the same. In the second case, Up Up has to
// reach a section of two entries, or the last Down would not be clamped at 2.
TEST_F(SectionList, RedrawsTheListOnEveryUpAndDownThatIsClamped) {
  struct Case {
    const char* keys;
    int entry;  // at which a stray cell is put on row 14 while the spinner runs
    bool redrawn;
  };
  const Case cases[] = {
      {"Space Enter +2000 Up", 1, true},
      {"Space Up Up Enter Down +2000 Down", 2, true},
      {"Space Enter +2000 'x'", 1, false},
  };
  for (const Case& c : cases) {
    run_ = std::make_unique<MagazineRun>(folder_, c.keys);
    // Some frames into the spinner, so that the list is surely drawn.
    int spinning_frames = 0;
    bool stray_put = false;
    run_->front_end().on_present = [&](const machine::PresentedFrame&) {
      // The count rises only on frames that pass the conditions before it and equals 5 once, so
      // the cell is put once.
      if (run_->PageText(13, 3, 21) != std::string(19, ' ') && MagState.SectionTotal != 0 &&
          MagState.ItemIndex == c.entry && ++spinning_frames == 5) {
        // The offset counts from 0: row 13, column 57 here is the cell that CharAt(58, 14) reads
        // below.
        run_->machine().vga().set_plane_byte(0, 13 * 80 + 57, '#');
        stray_put = true;
      }
    };
    EXPECT_TRUE(run_->Run().script_used_up) << c.keys;
    // Without this, a redraw case would pass although no stray cell had ever been put.
    ASSERT_TRUE(stray_put) << c.keys;
    EXPECT_EQ(MagState.ItemIndex, c.entry) << c.keys;
    EXPECT_EQ(run_->CharAt(58, 14), c.redrawn ? ' ' : '#') << c.keys;
  }
}

TEST_F(SectionList, ComesBackFromTheViewerOnTheEntryJustRead) {
  for (const char* leave : {"Esc", "Enter"}) {
    EXPECT_TRUE(Run(KeysToEntry(2, 2) + " Enter " + leave).script_used_up);
    EXPECT_EQ(MagState.ItemIndex, 2) << leave;
    EXPECT_EQ(run_->ShownText(13, 30, 60), ListCells(CurrentLine("arti", 2))) << leave;
    EXPECT_TRUE(run_->PageHolds(resources::SectionScreen, 1, 8)) << leave;
    // CRTC registers 0x0C and 0x0D are the high and low byte of the display start address; zero in
    // both shows the page from its beginning.
    EXPECT_EQ(run_->ReadCrtc(0x0C), 0) << leave;
    EXPECT_EQ(run_->ReadCrtc(0x0D), 0) << leave;
  }
}

// ItemIndex holds the entry in the list and the item in the menu, so leaving entry 2 of item 3
// must give neither 2 nor 3.
TEST_F(SectionList, LeavesWithEscForTheMenuOnItemOne) {
  EXPECT_TRUE(Run(KeysToEntry(3, 2) + " Esc").script_used_up);
  EXPECT_EQ(MagState.ItemIndex, 1);
  EXPECT_TRUE(run_->ShowsPicture(resources::MenuScreen));
}

TEST_F(SectionList, StartsAgainAtEntryOneAndReadsTheIndexAgain) {
  run_ = std::make_unique<MagazineRun>(folder_, "Space Enter Down Down Esc Enter");
  bool index_changed = false;
  run_->front_end().on_present = [&](const machine::PresentedFrame&) {
    // The index is replaced once, after Esc and before the second Enter, so the new title can only
    // show if opening the section reads the file again. The first visit ends on entry 3, which
    // makes the return to entry 1 visible.
    if (MagState.LastKey == platform::kKeyEsc && !index_changed) {
      folder_.WriteIndex(Section("intro", {{"a new title", "someone", "new", "4"}}));
      index_changed = true;
    }
  };
  EXPECT_TRUE(run_->Run().script_used_up);
  EXPECT_EQ(MagState.ItemIndex, 1);
  EXPECT_EQ(run_->PageText(13, 30, 46), "\\1\\.\\a new title\\");
}

}  // namespace
}  // namespace vel3::magazine_tests
