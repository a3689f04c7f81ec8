#include "content/article_viewer.h"

#include "content/content_file_table.h"
#include "platform/platform.h"
#include "resources/pictures.h"
#include "shell/text_colours.h"

namespace vel3::content {

using namespace vel3::platform;
using shell::kLightGrey;
using shell::kRed;
using shell::kWhite;

ViewerStateRecord ViewerState;
const ProgramGlobal kViewerStateGlobal{ViewerState};

namespace {

// The first content row lies on screen row 9.
constexpr std::uint32_t kContentOffset = 8 * kRowBytes;

}  // namespace

void ViewArticle(std::uint8_t rows, Str255 section_key, Str255 title, Str255 author,
                 std::uint8_t item) {
  ViewerState.TotalRows = rows;
  ViewerState.TopRow = 0;
  ViewerState.ArticleName = kFallbackContentPath;

  ClearScreen();
  MoveBytes(resources::FirstTextPage(resources::ViewerScreen).data(), VideoMemory,
            resources::kTextPageBytes);

  ShowPercent(ViewerState.TotalRows, ViewerState.TopRow);

  // An author or title of more than 22 characters wraps to the start of the
  // next row, where the percentage of the next key overwrites it.
  MoveCursor(59, 7);
  SetTextColor(kWhite);
  WriteString(author);
  CheckIo();
  MoveCursor(59, 8);
  WriteString(title);
  CheckIo();
  SetTextColor(kLightGrey);

  for (const ContentFileRow& row : ContentFileTable) {
    if (CompareStr(row.key, section_key) == 0 && item >= 1 && item <= row.names.size()) {
      ViewerState.ArticleName = row.names[item - 1];
      break;
    }
  }

  LoadArticlePage();

  // The ending key goes through the whole turn too; it moves nothing, so the
  // last redraw leaves the screen as it was.
  do {
    FlushInput();
    WaitKey(ViewerState.ViewKey);
    ApplyScrollKey(ViewerState.TopRow, ViewerState.ViewKey);
    ShowPercent(ViewerState.TotalRows, ViewerState.TopRow);
    LoadArticlePage();
  } while (ViewerState.ViewKey != kKeyEsc && ViewerState.ViewKey != kKeyEnter);
}

void ShowPercent(std::uint8_t total, std::uint8_t top) {
  // Everything of an entry of no rows lies above the bottom of the page, so it
  // shows 100 and nothing divides by zero.
  Real p = 100;
  if (total > 0) {
    p = RealDivide(top + kPageRows, total) * 100;
  }
  if (p > 100) {
    p = 100;
  }

  SetTextColor(kWhite);
  MoveCursor(1, 8);
  WriteString("    ");
  CheckIo();
  MoveCursor(1, 8);
  WriteReal(p, 3, 0);
  CheckIo();
  SetTextColor(kRed);
  WriteChar('%');
  CheckIo();
  SetTextColor(kLightGrey);
}

// DOS empties the type-ahead buffer and then reads nothing.
void FlushInput() {
  DosFlushKeyboard(DosInput::kNone);
}

// The scan codes are also the codes of "H", "P", "I", "Q", "G" and "O", which
// therefore act like the keys themselves.
void WaitKey(std::uint8_t& key) {
  key = 0;
  do {
    key = GetKey();
  } while (key == 0);
}

// Compared as signed whole numbers: N - 16 is negative for a short entry.
void ApplyScrollKey(std::uint8_t& top, std::uint8_t key) {
  const int t = top;
  const int n = ViewerState.TotalRows;
  switch (key) {
    case kKeyUp:
      if (t > 0)
        top = static_cast<std::uint8_t>(t - 1);
      break;
    case kKeyDown:
      if (t < n - kPageRows)
        top = static_cast<std::uint8_t>(t + 1);
      break;
    case kKeyPageUp:
      top = t - kPageRows >= 1 ? static_cast<std::uint8_t>(t - kPageRows) : 0;
      break;
    case kKeyPageDown:
      if (t + 2 * kPageRows < n) {
        top = static_cast<std::uint8_t>(t + kPageRows);
      } else if (n > kPageRows) {
        top = static_cast<std::uint8_t>(n - kPageRows);
      }
      break;
    case kKeyHome:
      if (t > 0)
        top = 0;
      break;
    case kKeyEnd:
      if (t < n && n > kPageRows)
        top = static_cast<std::uint8_t>(n - kPageRows);
      break;
    default:
      break;
  }
}

// Every key costs a whole page load: open, skip TopRow rows, read up to 16
// rows straight into video memory, close. Rows the page does not reach keep
// what they showed before.
void LoadArticlePage() {
  // The file is opened for reading only, so one marked read-only shows too. A
  // file that does not open leaves the content area as it is, and the viewer
  // goes on with the frame alone.
  OpenBlock(ViewerState.ArticleFile, ViewerState.ArticleName);
  if (FetchIoResult() != 0)
    return;

  if (ViewerState.TopRow > 0) {
    int skipped = 0;
    bool ended = false;
    do {
      ReadBlock(ViewerState.ArticleFile, ViewerState.SkippedRow.data(), kRowBytes);
      CheckIo();
      ++skipped;
      ended = BlockEof(ViewerState.ArticleFile);
      CheckIo();
    } while (!ended && skipped != ViewerState.TopRow);
  }

  // The first read is made even when the file has already ended, so a page
  // that begins at the end of the file is a short read (I/O error 100).
  int k = 0;
  bool ended = false;
  do {
    ReadBlock(ViewerState.ArticleFile, VideoMemory + kContentOffset + k * kRowBytes, kRowBytes);
    CheckIo();
    ++k;
    ended = BlockEof(ViewerState.ArticleFile);
    CheckIo();
  } while (!ended && k != kPageRows);

  CloseBlock(ViewerState.ArticleFile);
  CheckIo();
}

}  // namespace vel3::content
