// The nearest text colour and the nearest xterm colour of any colour, by the
// one measure of difference the tree uses (CIEDE2000), and the xterm colours.

#include "machine/colour_matching/nearest_colour.h"

#include <gtest/gtest.h>

#include <string>

namespace vel3::machine {
namespace {

// Each colour differs from itself by nothing, so a failure here means that two defaults coincide
// or that the search does not keep the smallest difference.
TEST(ColourMatching, EveryTextColourIsItsOwnNearest) {
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE("text colour " + std::to_string(colour));
    EXPECT_EQ(NearestTextColour(kDefaultTextColours[colour]), colour);
  }
}

// Bit n of the candidate set stands for text colour n: FFFEh leaves out black, 7F7Fh leaves out 7
// and 15, and 1u << 4 leaves red alone, which must then answer even for white.
TEST(ColourMatching, TheNearestTextColourIsTakenAmongTheCandidatesOnly) {
  struct Case {
    const char* name;
    Rgb colour;
    TextColourSet candidates;
    int nearest;
  };
  const Case cases[] = {
      {"a dark orange is brown", {0xB0, 0x50, 0x10}, kAllTextColours, 6},
      {"a pale blue is light blue", {0x60, 0x60, 0xF0}, kAllTextColours, 9},
      {"a near black is black", {0x08, 0x08, 0x08}, kAllTextColours, 0},
      {"black without black is dark grey", {0, 0, 0}, 0xFFFE, 8},
      {"white without the greys is light cyan", {0xFF, 0xFF, 0xFF}, 0x7F7F, 11},
      {"one candidate is the answer", {0xFF, 0xFF, 0xFF}, 1u << 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestTextColour(c.colour, c.candidates), c.nearest);
    // Asked again, from what is remembered.
    EXPECT_EQ(NearestTextColour(c.colour, c.candidates), c.nearest);
  }
}

// ANSI order swaps red and blue against the text colours, so 1 is red and 4 is blue. In the cube
// 124 is 16 + 3 * 36, red at its level 175; in the ramp 255 is 8 + 23 * 10 = 238.
TEST(ColourMatching, TheXtermColoursAreTheTextColoursInAnsiOrderACubeAndAGreyRamp) {
  struct Case {
    int number;
    Rgb colour;
  };
  const Case cases[] = {
      {1, {0xAA, 0x00, 0x00}},  {3, {0xAA, 0x55, 0x00}},  {4, {0x00, 0x00, 0xAA}},
      {12, {0x55, 0x55, 0xFF}}, {15, {0xFF, 0xFF, 0xFF}}, {16, {0, 0, 0}},
      {21, {0, 0, 255}},        {124, {175, 0, 0}},       {231, {255, 255, 255}},
      {232, {8, 8, 8}},         {255, {238, 238, 238}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("xterm colour " + std::to_string(c.number));
    EXPECT_EQ(XtermColour(static_cast<std::uint8_t>(c.number)), c.colour);
  }
}

// Numbers 15 and 231 are both pure white, so 231 comes back only if the search passes over 15.
TEST(ColourMatching, EveryColourOfTheCubeAndTheRampIsItsOwnNearestXtermColour) {
  for (int number = 16; number < 256; ++number) {
    SCOPED_TRACE("xterm colour " + std::to_string(number));
    EXPECT_EQ(NearestXtermColour(XtermColour(static_cast<std::uint8_t>(number))), number);
  }
}

}  // namespace
}  // namespace vel3::machine
