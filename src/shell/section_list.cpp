#include <cstdint>

#include "effects/text_writers.h"
#include "platform/platform.h"
#include "shell/mag_state.h"
#include "shell/section_browse.h"
#include "shell/text_colours.h"

namespace vel3::shell {

using namespace vel3::effects;
using namespace vel3::platform;

namespace {

constexpr int kListColumn = 30;
constexpr int kCurrentRow = 13;
constexpr int kDescriptionRow = 9;
// Columns 30-60 of a list row, and 4-75 of the description row.
constexpr std::string_view kListBlank = "                               ";
constexpr std::string_view kDescriptionBlank =
    "                                                                        ";
static_assert(kListBlank.size() == 31 && kDescriptionBlank.size() == 72);

// A title runs past column 60 when it is long; the next blanks leave what lies
// beyond.
void BlankListRow(int row) {
  GotoCell(kListColumn, static_cast<std::int8_t>(row));
  WriteString(kListBlank);
}

// "/", the number, "/..", the title.
void WriteNeighbourLine(int entry, int row) {
  GotoCell(kListColumn, static_cast<std::int8_t>(row));
  SetTextColor(kDarkGrey);
  WriteString("/");
  SetTextColor(kLightGrey);
  WriteInteger(static_cast<std::int16_t>(entry));
  SetTextColor(kDarkGrey);
  WriteString("/..");
  SetTextColor(kLightGrey);
  WriteString(MagState.Titles[entry]);
}

// "\", the number, "\.", "\", the title, "\"; light grey after it.
void WriteCurrentLine(int entry, int row) {
  GotoCell(kListColumn, static_cast<std::int8_t>(row));
  SetTextColor(kRed);
  WriteString("\\");
  SetTextColor(kWhite);
  WriteInteger(static_cast<std::int16_t>(entry));
  SetTextColor(kRed);
  WriteString("\\.");
  WriteString("\\");
  SetTextColor(kWhite);
  WriteString(MagState.Titles[entry]);
  SetTextColor(kRed);
  WriteString("\\");
  SetTextColor(kLightGrey);
}

bool IsListKey(std::uint16_t key) {
  return key == kKeyEnter || key == kKeyEsc || key == kKeyUp || key == kKeyDown;
}

}  // namespace

void RunSectionList() {
  for (;;) {
    BlankListRow(12);
    BlankListRow(11);
    BlankListRow(10);
    if (MagState.ItemIndex == 2) {
      WriteNeighbourLine(1, 12);
    }
    if (MagState.ItemIndex >= 3) {
      WriteNeighbourLine(MagState.ItemIndex - 1, 12);
      WriteNeighbourLine(MagState.ItemIndex - 2, 11);
    }

    GotoCell(4, kDescriptionRow);
    WriteString(kDescriptionBlank);
    SetTextColor(kWhite);
    WriteCentered(MagState.Descriptions[MagState.ItemIndex], kDescriptionRow);

    BlankListRow(kCurrentRow);
    WriteCurrentLine(MagState.ItemIndex, kCurrentRow);

    for (MagState.ListRow = 1; MagState.ListRow <= 3; ++MagState.ListRow) {
      BlankListRow(kCurrentRow + MagState.ListRow);
      if (MagState.ItemIndex + MagState.ListRow <= MagState.SectionTotal) {
        WriteNeighbourLine(MagState.ItemIndex + MagState.ListRow, kCurrentRow + MagState.ListRow);
      }
    }

    // The 0 of an extended key is not accepted, so an arrow goes round once
    // more: the flush leaves the scan code the console holds, and the spinner
    // shows one frame and stops because that code is still waiting.
    do {
      FlushKeys();
      // Light grey, the colour the current line left.
      SpinPair(" velmora  ", " verezi3 ", 3, 13);
      MagState.LastKey = GetKey();
    } while (!IsListKey(MagState.LastKey));

    if (MagState.LastKey == kKeyUp) {
      --MagState.ItemIndex;
      if (MagState.ItemIndex < 1)
        MagState.ItemIndex = 1;
      continue;
    }
    if (MagState.LastKey == kKeyDown) {
      ++MagState.ItemIndex;
      if (MagState.ItemIndex > MagState.SectionTotal)
        MagState.ItemIndex = MagState.SectionTotal;
      continue;
    }
    MagState.Selected = MagState.ItemIndex;
    return;
  }
}

}  // namespace vel3::shell
