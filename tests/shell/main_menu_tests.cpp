#include "shell/main_menu.h"

#include "magazine_test.h"
#include "shell/mag_state.h"
#include "shell/menu_labels.h"

namespace vel3::magazine_tests {
namespace {

using shell::MagState;

// Where the menu label showed, frame by frame, from the first move on: one
// entry each time it turned up on another row or as another label.
struct LabelPosition {
  int row;
  std::string label;  // the 17 cells shown
  double time_ms;

  bool operator==(const LabelPosition& other) const {
    return row == other.row && label == other.label;
  }
};

std::ostream& operator<<(std::ostream& out, const LabelPosition& position) {
  return out << "row " << position.row << " \"" << position.label << '"';
}

// What a label shows: its text without the colour codes.
std::string Shown(std::string_view label) {
  std::string shown;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '|') {
      i += 2;
    } else {
      shown += label[i];
    }
  }
  return shown;
}

bool IsLabel(std::string_view cells) {
  for (int item = 0; item < shell::kMenuItems; ++item) {
    if (cells == Shown(shell::RestingLabels[item]) || cells == Shown(shell::LeavingLabels[item])) {
      return true;
    }
  }
  return false;
}

// The eleven frames of a move from item `from` to item `to`.
std::vector<LabelPosition> Move(int from, int to, bool down) {
  const std::string leaving = Shown(shell::LeavingLabels[from - 1]);
  const std::string arriving = Shown(shell::RestingLabels[to - 1]);
  std::vector<LabelPosition> positions;
  const std::vector<int> first_half =
      down ? std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20} : std::vector<int>{10, 9};
  const std::vector<int> second_half =
      down ? std::vector<int>{9, 10} : std::vector<int>{20, 19, 18, 17, 16, 15, 14, 13, 12};
  for (int row : first_half)
    positions.push_back({row, leaving, 0});
  for (int row : second_half)
    positions.push_back({row, arriving, 0});
  return positions;
}

class MainMenu : public ::testing::Test {
 protected:
  MainMenu() { folder_.WriteIndex(StandardIndex()); }

  RunOutcome Run(std::string_view keys) {
    run_ = std::make_unique<MagazineRun>(folder_, keys);
    run_->front_end().on_present = [this](const machine::PresentedFrame& frame) { Watch(frame); };
    return run_->Run();
  }

  void Watch(const machine::PresentedFrame& frame) {
    if (run_->PageText(1, 1, 10) == "Help menu_" || run_->ShownText(1, 1, 10) == "Help menu_") {
      help_shown_ = true;
    }
    if (MagState.LastKey == platform::kKeyDown || MagState.LastKey == platform::kKeyUp) {
      watching_ = true;
    }
    if (!watching_ || MagState.SectionTotal != 0)
      return;
    // A label still being written shows partly; the resting row 11 shows
    // between moves and may pass between two frames when the next key waits.
    for (int row = 9; row <= 20; ++row) {
      if (row == 11)
        continue;
      const std::string cells = run_->PageText(row, 32, 48);
      if (!IsLabel(cells))
        continue;
      const LabelPosition position{row, cells, static_cast<double>(frame.time()) / 1e6};
      if (trail_.empty() || !(trail_.back() == position))
        trail_.push_back(position);
    }
  }

  std::string RestingLabelShown() { return run_->PageText(11, 32, 48); }

  IssueFolder folder_;
  std::unique_ptr<MagazineRun> run_;
  std::vector<LabelPosition> trail_;
  bool watching_ = false;
  bool help_shown_ = false;
};

TEST_F(MainMenu, MovesDownAndUpInElevenFramesEach) {
  struct Case {
    const char* keys;
    std::vector<std::vector<LabelPosition>> moves;
    int item;
  };
  const Case cases[] = {
      {"Space Down", {Move(1, 2, true)}, 2},
      {"Space Up", {Move(1, 8, false)}, 8},
      {"Space Up Down", {Move(1, 8, false), Move(8, 1, true)}, 1},
      {"Space Down Down Up", {Move(1, 2, true), Move(2, 3, true), Move(3, 2, false)}, 2},
  };
  for (const Case& c : cases) {
    trail_.clear();
    watching_ = false;
    EXPECT_TRUE(Run(c.keys).script_used_up);
    std::vector<LabelPosition> expected;
    for (const auto& move : c.moves)
      expected.insert(expected.end(), move.begin(), move.end());
    EXPECT_EQ(trail_, expected) << c.keys;
    EXPECT_EQ(MagState.ItemIndex, c.item) << c.keys;
    EXPECT_EQ(RestingLabelShown(), Shown(shell::RestingLabels[c.item - 1])) << c.keys;
  }
}

TEST_F(MainMenu, ShowsEachFrameOfAMoveFor75Ms) {
  Run("Space Down");
  ASSERT_EQ(trail_.size(), 11u);
  for (std::size_t i = 1; i < trail_.size(); ++i) {
    // Frames come every 14.3 ms, so a change shows within one of them.
    EXPECT_NEAR(trail_[i].time_ms - trail_[i - 1].time_ms, 75.0, 15.0) << i;
  }
  // Ten waits of 75 ms lie between the first frame and the last, and the
  // writing of the labels and blanks takes a little more.
  const double move_ms = trail_.back().time_ms - trail_.front().time_ms;
  EXPECT_GE(move_ms, 750.0 - 15.0);
  EXPECT_LE(move_ms, 750.0 + 40.0);
}

TEST_F(MainMenu, ReadsTheKeysTypedDuringAMoveOnlyUpToTheNextAcceptedOne) {
  struct Case {
    const char* keys;
    int moves;
    int item;
  };
  const Case cases[] = {
      // The second Down is read after the first move; the flush drops the third.
      {"Space Down +300 Down +100 Down", 2, 3},
      {"Space Down +300 'x' +100 Down", 2, 3},
      {"Space Down +300 Up +100 Down +100 Down", 2, 1},
  };
  for (const Case& c : cases) {
    trail_.clear();
    watching_ = false;
    EXPECT_TRUE(Run(c.keys).script_used_up) << c.keys;
    EXPECT_EQ(trail_.size(), 11u * c.moves) << c.keys;
    EXPECT_EQ(MagState.ItemIndex, c.item) << c.keys;
  }
}

TEST_F(MainMenu, ActsOnCodesSoCapitalsHPAndSemicolonActAsKeys) {
  struct Case {
    const char* keys;
    int item;
    bool help;
  };
  const Case cases[] = {
      {"Space 'P'", 2, false},
      {"Space 'H'", 8, false},
      {"Space 'p' 'h'", 1, false},
      {"Space Down 'h' 'p'", 2, false},
      {"Space Down ';' Space", 1, true},
      {"Space Down F1 Space", 1, true},
      {"Space 'x' Tab Left Right PgDn Home '1'", 1, false},
  };
  for (const Case& c : cases) {
    help_shown_ = false;
    EXPECT_TRUE(Run(c.keys).script_used_up) << c.keys;
    EXPECT_EQ(MagState.ItemIndex, c.item) << c.keys;
    EXPECT_EQ(help_shown_, c.help) << c.keys;
    EXPECT_EQ(RestingLabelShown(), Shown(shell::RestingLabels[c.item - 1])) << c.keys;
  }
}

TEST_F(MainMenu, ComesBackFromHelpOnItemOneWithTheMenuInView) {
  Run("Space Down Down F1 Space");
  EXPECT_EQ(MagState.ItemIndex, 1);
  EXPECT_TRUE(run_->PageHolds(resources::MenuScreen));
  EXPECT_TRUE(run_->ShowsPicture(resources::MenuScreen));
}

TEST_F(MainMenu, DropsTheKeyThatEndsTheHelpScroller) {
  // Were the Down read by the menu, Esc would leave on item 2.
  const RunOutcome outcome = Run("Space F1 Down Esc");
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(MagState.Selected, 1);
}

TEST_F(MainMenu, LeavesWithEscOnAnyItemAndWithEnterOnItemEight) {
  struct Case {
    const char* keys;
    int selected;
    int last_key;
  };
  const Case cases[] = {
      {"Space Esc", 1, 27},
      {"Space Down Down Esc", 3, 27},
      {"Space Up Esc", 8, 27},
      {"Space Up Enter", 8, 13},
      {"Space Down Down Down Down Down Down Down Enter", 8, 13},
  };
  for (const Case& c : cases) {
    const RunOutcome outcome = Run(c.keys);
    EXPECT_FALSE(outcome.script_used_up) << c.keys;
    EXPECT_EQ(outcome.exit_code, 0) << c.keys;
    EXPECT_EQ(MagState.Selected, c.selected) << c.keys;
    EXPECT_EQ(MagState.LastKey, c.last_key) << c.keys;
  }
}

TEST_F(MainMenu, OpensTheSectionOfItemsOneToSeven) {
  std::string keys = "Space";
  for (int item = 1; item <= 7; ++item) {
    Run(keys + " Enter");
    EXPECT_EQ(MagState.SectionKey.text(), shell::SectionTable[item - 1].key) << item;
    EXPECT_EQ(MagState.SectionTotal, shell::SectionTable[item - 1].total) << item;
    keys += " Down";
  }
}

}  // namespace
}  // namespace vel3::magazine_tests
