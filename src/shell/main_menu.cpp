#include "shell/main_menu.h"

#include <cstdint>

#include "effects/palette.h"
#include "effects/scrolling.h"
#include "effects/slides.h"
#include "effects/text_writers.h"
#include "platform/platform.h"
#include "shell/mag_state.h"
#include "shell/menu_labels.h"
#include "shell/picture_placement.h"
#include "shell/text_colours.h"

namespace vel3::shell {

using namespace vel3::effects;
using namespace vel3::platform;

namespace {

// The label being drawn: the old item's leaving label during the first half
// of a move, MenuLabel during the second.
Str255 MovingLabel;
const ProgramGlobal kMovingLabelGlobal{MovingLabel};

constexpr int kLabelColumn = 32;
constexpr int kRestingRow = 11;

Str255 RestingLabel(int item) {
  return RestingLabels[item - 1];
}
Str255 LeavingLabel(int item) {
  return LeavingLabels[item - 1];
}

void BlankRow(int row) {
  GotoCell(kLabelColumn, static_cast<std::int8_t>(row));
  WriteString(kLabelBlank);
}

void DrawFrame(int row) {
  GotoCell(kLabelColumn, static_cast<std::int8_t>(row));
  WritePiped(MovingLabel);
  WaitMs(75);
  BlankRow(row);
}

void RestLabel() {
  GotoCell(kLabelColumn, kRestingRow);
  WritePiped(MovingLabel);
}

// The old label falls the long way, through rows 12-20; the new one drops in
// from just above, through rows 9 and 10. Eleven frames.
void MoveDown() {
  for (int r = 11; r <= 19; ++r) {
    BlankRow(r);
    DrawFrame(r + 1);
  }
  BlankRow(20);
  MovingLabel = MagState.MenuLabel;
  for (int r = 9; r <= 10; ++r) {
    DrawFrame(r);
    BlankRow(r + 1);
  }
  RestLabel();
}

// The old label rises the short way, through rows 10 and 9; the new one
// climbs the long way from below, through rows 20-12. Eleven frames.
void MoveUp() {
  for (int r = 11; r >= 10; --r) {
    BlankRow(r);
    DrawFrame(r - 1);
  }
  BlankRow(9);
  MovingLabel = MagState.MenuLabel;
  for (int r = 20; r >= 12; --r) {
    DrawFrame(r);
    BlankRow(r - 1);
  }
  RestLabel();
}

// The menu reads codes alone, so "H", "P" and ";" act as Up, Down and F1, and
// the 0 ahead of a scan code is passed over like any other code.
bool IsMoveOrLeaveKey(std::uint16_t key) {
  return key == kKeyEnter || key == kKeyEsc || key == kKeyUp || key == kKeyDown;
}

}  // namespace

void RunMainMenu() {
  for (;;) {
    MagState.ItemIndex = 1;
    MovingLabel = RestingLabel(1);
    RestLabel();

    for (;;) {
      MovingLabel = LeavingLabel(MagState.ItemIndex);

      // The hidden cursor waits on the blank cell (78, 1).
      do {
        GotoCell(78, 1);
        MagState.LastKey = GetKey();
      } while (MagState.LastKey != kKeyF1 && !IsMoveOrLeaveKey(MagState.LastKey));

      if (MagState.LastKey == kKeyF1) {
        ShowHelp();
        break;
      }

      // Keys typed during the move that follows wait in the buffer.
      FlushKeys();

      if (MagState.LastKey == kKeyDown) {
        ++MagState.ItemIndex;
        if (MagState.ItemIndex > kMenuItems)
          MagState.ItemIndex = 1;
        SetMenuLabel();
        MoveDown();
      }
      if (MagState.LastKey == kKeyUp) {
        --MagState.ItemIndex;
        if (MagState.ItemIndex < 1)
          MagState.ItemIndex = kMenuItems;
        SetMenuLabel();
        MoveUp();
      }
      if (MagState.LastKey == kKeyEnter || MagState.LastKey == kKeyEsc) {
        MagState.Selected = MagState.ItemIndex;
        return;
      }
    }
  }
}

void SetMenuLabel() {
  MagState.MenuLabel = RestingLabel(MagState.ItemIndex);
}

void ShowHelp() {
  // 3 divides 63, as FlashUp requires.
  FlashUp(3);
  ClearVideo();
  FlashDown(1);
  FadeOut(0);
  PutPicture(resources::HelpScreen, kPageZero);
  FadeIn(20);
  SetTextColor(kLightGrey);
  Marquee(21, 59, 24, ScrollerText);
  // The key that stopped the scroller goes too.
  FlushKeys();
  PutPicture(resources::MenuScreen, kWipeSource);
  WipeReveal();
  PutPicture(resources::MenuScreen, kPageZero);
}

}  // namespace vel3::shell
