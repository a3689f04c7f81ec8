/*
 * Checks fades and flashes by the colours they leave in the DAC, the writes they make on the way
 * and the machine time they take. The fades share SavedPalette: fading out fills it from the DAC,
 * and fading in scales it back up. The flashes ramp entry 0 through greys and need no saved
 * colours.
 */
#include "effects/palette.h"

#include "effects_test.h"

namespace vel3::effects {
namespace {

using PaletteTest = testing::EffectsTest;

TEST_F(PaletteTest, LevelsScaleTheSavedComponentsWithTruncation) {
  struct Case {
    std::uint8_t saved;
    std::uint8_t level;
    std::uint8_t shown;
  };
  // The level is a fraction of 63, rounded down: 21 at level 62 is 1302 / 63 = 20.67, shown as 20,
  // and 42 at level 1 is 0.67, shown as 0.
  for (const Case& c :
       {Case{63, 32, 32}, Case{42, 1, 0}, Case{42, 63, 42}, Case{63, 0, 0}, Case{21, 62, 20}}) {
    SavedPalette[5] = DacColor{c.saved, c.saved, c.saved};
    SetPaletteLevel(c.level);
    EXPECT_EQ(ReadDac(5), (std::array<std::uint8_t, 3>{c.shown, c.shown, c.shown}))
        << "saved " << int{c.saved} << " at level " << int{c.level};
  }
}

TEST_F(PaletteTest, FadeOutSavesTheColoursAndFadeInBringsThemBack) {
  WriteDac(7, {42, 21, 63});
  WriteDac(200, {1, 2, 3});
  const auto colour_63 = ReadDac(63);

  FadeOut(0);
  EXPECT_EQ(SavedPalette[7].red, 42);
  EXPECT_EQ(SavedPalette[7].blue, 63);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(ReadDac(static_cast<std::uint8_t>(i)), (std::array<std::uint8_t, 3>{}));
  }

  FadeIn(0);
  EXPECT_EQ(ReadDac(7), (std::array<std::uint8_t, 3>{42, 21, 63}));
  EXPECT_EQ(ReadDac(63), colour_63);
  EXPECT_EQ(ReadDac(200), (std::array<std::uint8_t, 3>{1, 2, 3})) << "entries past 63 stay";
}

TEST_F(PaletteTest, FadeInBeforeAnyFadeOutKeepsTheScreenBlack) {
  WriteDac(7, {42, 42, 42});
  // With the globals cleared the saved colours are all zero, so every level scales to black and
  // the 42s just written are lost.
  FadeIn(0);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(ReadDac(static_cast<std::uint8_t>(i)), (std::array<std::uint8_t, 3>{}));
  }
}

TEST_F(PaletteTest, AFadeTakesSixtyFourPausesOfItsStep) {
  const machine::MachineTime start = machine_.now();
  FadeIn(20);
  const double elapsed_ms = ElapsedMs(start);
  // 64 pauses of 20 ms make 1280 ms. The upper limit of 1300 ms leaves no room for a 65th pause.
  EXPECT_GE(elapsed_ms, 64 * 20);
  EXPECT_LT(elapsed_ms, 64 * 20 + 20) << "the port writes of 64 steps cost little";
}

TEST_F(PaletteTest, FlashesEndOnWhiteAndOnBlackTouchingOnlyEntryZero) {
  const auto colour_1 = ReadDac(1);
  // These steps all divide 63, giving ramps of 1, 7, 21 and 63 levels.
  for (std::uint16_t step : {63, 9, 3, 1}) {
    FlashUp(step);
    EXPECT_EQ(ReadDac(0), (std::array<std::uint8_t, 3>{63, 63, 63})) << "step " << step;
    FlashDown(1);
    EXPECT_EQ(ReadDac(0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  }
  EXPECT_EQ(ReadDac(1), colour_1);
}

TEST_F(PaletteTest, FlashSequencesGoThroughTheBiosOneLevelAtATime) {
  // Reduces each colour to its red component after checking that green and blue equal it.
  auto levels = [](const std::vector<std::array<std::uint8_t, 3>>& colours) {
    std::vector<int> grey;
    for (const auto& colour : colours) {
      EXPECT_TRUE(colour[0] == colour[1] && colour[1] == colour[2]);
      grey.push_back(colour[0]);
    }
    return grey;
  };
  auto written = WatchDacEntry(0);
  FlashUp(63);
  EXPECT_EQ(levels(*written), (std::vector<int>{63}));

  // A new watch returns a new, empty list, so the previous flash is not counted in it.
  written = WatchDacEntry(0);
  FlashUp(9);
  EXPECT_EQ(levels(*written), (std::vector<int>{9, 18, 27, 36, 45, 54, 63}));

  written = WatchDacEntry(0);
  FlashUp(3);
  EXPECT_EQ(written->size(), 21u);

  written = WatchDacEntry(0);
  FlashDown(1);
  std::vector<int> down;
  // The screen is already at 63, so the first level written is 62, and 62 down to 0 makes 63
  // values.
  for (int level = 62; level >= 0; --level)
    down.push_back(level);
  EXPECT_EQ(levels(*written), down) << "63 calls, ending on black";
}

TEST_F(PaletteTest, AStepThatDoesNotDivide63StillEndsAtTheEnd) {
  // Multiples of 10 go from 60 to 70 and miss 63, so the last step has to be cut to land on the
  // end.
  FlashUp(10);
  EXPECT_EQ(ReadDac(0), (std::array<std::uint8_t, 3>{63, 63, 63}));
  FlashDown(10);
  EXPECT_EQ(ReadDac(0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  // A step of 0 would never move the level by itself, yet the call must return with the end colour
  // set.
  FlashUp(0);
  EXPECT_EQ(ReadDac(0), (std::array<std::uint8_t, 3>{63, 63, 63}));
  FlashDown(0);
  EXPECT_EQ(ReadDac(0), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace vel3::effects
