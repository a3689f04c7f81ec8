#pragma once

// The main menu's labels and the scroller text of the title and help screens.

#include <array>
#include <string_view>

namespace vel3::shell {

inline constexpr int kMenuItems = 8;
// The item that leaves the magazine.
inline constexpr int kExitItem = 8;

// Each label is "|04", two marks, "|07", the 13-character item name, "|04",
// one mark and a full stop: 17 cells on the screen. The resting label's marks
// are forward slashes; it shows at rest and while the item arrives.
inline constexpr std::array<std::string_view, kMenuItems> RestingLabels{
    "|04//|07intr0-duction|04/.", "|04//|07  art-icles  |04/.", "|04//|07 intr0-views |04/.",
    "|04//|07  art-werks  |04/.", "|04//|07 packreviews |04/.", "|04//|07 grouppr0mos |04/.",
    "|04//|07     bbs     |04/.", "|04//|07    ex-it    |04/.",
};

// The leaving label's marks are backslashes; it shows while the item moves away.
inline constexpr std::array<std::string_view, kMenuItems> LeavingLabels{
    "|04\\\\|07intr0-duction|04\\.", "|04\\\\|07  art-icles  |04\\.",
    "|04\\\\|07 intr0-views |04\\.", "|04\\\\|07  art-werks  |04\\.",
    "|04\\\\|07 packreviews |04\\.", "|04\\\\|07 grouppr0mos |04\\.",
    "|04\\\\|07     bbs     |04\\.", "|04\\\\|07    ex-it    |04\\.",
};

// Erases one label: as wide as a label shows.
inline constexpr std::string_view kLabelBlank = "                 ";

// Scrolled under the title and help pictures.
inline constexpr std::string_view ScrollerText =
    "                        Velmora3 m0thlanternix's                   take a look inside and "
    "tell me what you find..                     do you feel it?tervasy81!                    "
    "             ";

static_assert(kLabelBlank.size() == 17);
static_assert(ScrollerText.size() == 192);
static_assert([] {
  for (int i = 0; i < kMenuItems; ++i) {
    if (RestingLabels[i].size() != 26 || LeavingLabels[i].size() != 26)
      return false;
  }
  return true;
}());

}  // namespace vel3::shell
