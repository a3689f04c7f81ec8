#include "shell/section_browse.h"

#include <cstdint>

#include "content/article_viewer.h"
#include "content/index_readers.h"
#include "effects/palette.h"
#include "effects/scrolling.h"
#include "effects/slides.h"
#include "platform/platform.h"
#include "shell/mag_state.h"
#include "shell/picture_placement.h"
#include "shell/section_table.h"

namespace vel3::shell {

using namespace vel3::effects;
using namespace vel3::platform;

void BrowseSection() {
  MagState.ItemIndex = 1;
  const SectionRow& section = SectionTable[MagState.Selected - 1];
  MagState.SectionKey = section.key;
  MagState.SectionTotal = section.total;
  content::LoadSection();

  for (;;) {
    RunSectionList();
    if (MagState.LastKey == kKeyEsc)
      return;

    content::LoadEntry();
    // The list fades to black, the whole video memory is cleared, and the
    // palette comes back at once on the empty screen.
    FadeOut(20);
    ClearVideo();
    FadeIn(0);
    content::ViewArticle(static_cast<std::uint8_t>(MagState.EntryLines), MagState.SectionKey,
                         MagState.EntryTitle, MagState.EntryAuthor,
                         static_cast<std::uint8_t>(MagState.Selected));

    ScrollOut();
    SetScroll(400);
    PutPicture(resources::SectionScreen, kPageZero);
    ScrollIn();
    // ItemIndex is unchanged: the list comes back on the entry just read, and
    // the index is not read again.
  }
}

}  // namespace vel3::shell
