#include "shell/main_routine.h"

#include "effects/character_set.h"
#include "effects/palette.h"
#include "effects/scrolling.h"
#include "effects/slides.h"
#include "effects/text_writers.h"
#include "platform/platform.h"
#include "shell/mag_state.h"
#include "shell/main_menu.h"
#include "shell/menu_labels.h"
#include "shell/picture_placement.h"
#include "shell/section_browse.h"
#include "shell/text_colours.h"

namespace vel3::shell {

using namespace vel3::effects;
using namespace vel3::platform;

namespace {

void RunTitleSequence() {
  HideCursor();
  // Saves the palette the program was started with and fades it to black.
  FadeOut(40);
  SetupTextMode();
  InstallLogoGlyph();
  // The mode change turned the cursor back on.
  HideCursor();
  // The palette the mode change restored, saved and blacked out at once.
  FadeOut(0);
  ClearVideo();
  PutPicture(resources::TitleScreen, kPageZero);
  FadeIn(20);

  GotoCell(18, 24);
  SetTextColor(kRed);
  WriteString("./");
  GotoCell(61, 24);
  SetTextColor(kRed);
  WriteString("//");
  SetTextColor(kLightGrey);
  Marquee(21, 59, 24, ScrollerText);
  // The key that stopped the scroller, and any other, is not for the menu.
  FlushKeys();

  SlideRight();
  // Colour 0 jumps to white, the menu goes in place under the flash, and
  // colour 0 sinks back to black.
  FlashUp(63);
  PutPicture(resources::MenuScreen, kPageZero);
  FlashDown(1);
}

void EnterSection() {
  SlideLeft();
  // Shows the blank memory after page 0, so the section picture can scroll
  // in from above once it is in place.
  SetScroll(400);
  PutPicture(resources::SectionScreen, kPageZero);
  ScrollIn();
}

void LeaveSection() {
  FlushKeys();
  PutPicture(resources::MenuScreen, kWipeSource);
  // Ends by showing page 0 again.
  WipeReveal();
}

[[noreturn]] void RunExitSequence() {
  FlashUp(9);
  ClearVideo();
  FlashDown(1);
  ShowCursor();
  // The adapter's own font and palette come back with the standard mode.
  SetTextMode(3);
  SetScroll(400);
  PutPicture(resources::ExitScreen, kPageZero);
  ScrollIn();
  // The farewell picture stays on the screen, the prompt following at (1, 24).
  GotoCell(1, 24);
  EndProgram(0);
}

}  // namespace

void MainRoutine() {
  // The glyph module's start-up: the character height of the screen the
  // program was started from, before anything changes the mode.
  DetectCharHeight();

  RunTitleSequence();
  for (;;) {
    PutPicture(resources::MenuScreen, kPageZero);
    RunMainMenu();
    if (MagState.Selected == kExitItem || MagState.LastKey == kKeyEsc)
      break;
    EnterSection();
    BrowseSection();
    LeaveSection();
  }
  RunExitSequence();
}

}  // namespace vel3::shell
