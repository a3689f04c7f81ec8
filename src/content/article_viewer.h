#pragma once

// The article viewer: the ViewerScreen frame with the entry's author, title
// and position percentage, and the entry's content file shown 16 rows at a
// time in rows 9-24. A content file is nothing but rows of 80 cells, 160 bytes
// each, that go to the screen unchanged.

#include <array>
#include <cstdint>

#include "platform/block_file.h"
#include "platform/str.h"

namespace vel3::content {

inline constexpr std::uint16_t kRowBytes = 160;
// Content rows shown at a time, screen rows 9-24.
inline constexpr int kPageRows = 16;

// Module globals of the viewer, set afresh by every ViewArticle and cleared at
// start-up.
struct ViewerStateRecord {
  // Row count of the entry.
  std::uint8_t TotalRows;
  // The article row (from 0) in the first content row; stays within
  // 0..max(0, TotalRows - 16).
  std::uint8_t TopRow;
  // The last key the viewer loop read; the shell's LastKey is not touched.
  std::uint8_t ViewKey;
  // Name of the content file.
  platform::Str255 ArticleName;
  // Open only within one page load.
  platform::BlockFile ArticleFile;
  // Where the rows above TopRow are read and dropped.
  std::array<std::uint8_t, kRowBytes> SkippedRow;
};

extern ViewerStateRecord ViewerState;

// Shows an entry of `rows` rows until Esc or Enter; the viewer's screen stays.
void ViewArticle(std::uint8_t rows, platform::Str255 section_key, platform::Str255 title,
                 platform::Str255 author, std::uint8_t item);
// The share of the entry above the bottom of the page, at (1, 8).
void ShowPercent(std::uint8_t total, std::uint8_t top);
// Drops the keys typed while a page was drawn.
void FlushInput();
// The next key that is not 0: an extended key gives its scan code.
void WaitKey(std::uint8_t& key);
// Moves top by key, within 0..max(0, TotalRows - 16).
void ApplyScrollKey(std::uint8_t& top, std::uint8_t key);
// Draws the page of ArticleName from TopRow into rows 9-24.
void LoadArticlePage();

}  // namespace vel3::content
