#pragma once

// The browsing of one section: its list screen on SectionScreen and the
// viewer for the chosen entry.

namespace vel3::shell {

// Called with Selected in 1-7 and SectionScreen in page 0 and in view;
// returns when the reader leaves the list with Esc, the list screen still
// showing.
void BrowseSection();
// Expects SectionScreen in page 0 and in view, ItemIndex in 1-SectionTotal
// and the list tables filled. Returns with Selected = ItemIndex and LastKey
// 13 (Enter: open the entry) or 27 (Esc: leave the section).
void RunSectionList();

}  // namespace vel3::shell
