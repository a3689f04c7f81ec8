#pragma once

// The pages of an issue's web site: the contents page, a page per entry with
// its rows as coloured text, the search index and the colours' style rules.
// Everything links relatively, so the site works from any folder of a server.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/issue_contents.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {

// Text (CP437 bytes) for HTML: each byte its Unicode character, and the
// characters HTML gives a meaning escaped.
std::string HtmlText(std::string_view cp437);

// UTF-8 text (the issue's title as given) for HTML: the characters HTML
// gives a meaning escaped, every other byte as it is.
std::string HtmlOfUtf8(std::string_view utf8);

// Whether an entry is a picture (the gallery's, or art whose source kept its
// SAUCE record) rather than an article: its page then shows it in its own
// colours always, and tells screen readers what it is instead of its cells.
bool IsArtPiece(const IssueEntry& entry);

// A picture of art in words, for those who cannot see it: its size, title,
// author, group, description and the words written in it (HTML).
std::string ArtDescription(const IssueEntry& entry);

// The anchor of row `row` (from 0) on an entry's page: "row-1" for the first.
std::string RowAnchor(std::size_t row);

// The rows as lines of a <pre>, each in a span whose id is its RowAnchor:
// runs of cells of one attribute in a span of classes fN (foreground, hex
// digit), bN (background) and k (blink), box lines, blocks and shades in
// spans of their own that screen readers pass over (aria-hidden); every row
// all 80 cells, ending with a line end.
std::string ArtLines(std::span<const TextArtRow> rows);

// The style rules of the colour classes, from the adapter's 16 colours
// (red << 16 | green << 8 | blue).
std::string ColourRules(const std::array<std::uint32_t, 16>& colours);

struct SiteLinks {
  // Whether the site holds the web reader in reader/.
  bool reader = false;
  // Where the pages are published ("https://example.org/velmora/"), for the
  // addresses a shared link's preview needs whole; without it they are
  // relative, as every other link.
  std::string address;
};

// The name a section goes by on the menu ("art-icles" for "arti").
std::string SectionName(int menu_item);

std::string EntryPageName(const IssueEntry& entry);
// The entry's first screen (720x400), for the contents and shared links.
std::string ScreenPictureName(const IssueEntry& entry);

// The whole piece, every row of its content file: at most 255 rows of 16
// pixels, well within what browsers draw of one picture.
std::string PiecePictureName(const IssueEntry& entry);

// Whether any of its cells blinks; its piece is then an animated PNG of the
// two phases, beside a still one for those who want no motion.
bool Blinks(const IssueEntry& entry);
std::string StillPiecePictureName(const IssueEntry& entry);

// What an entry's page offers to download.
enum class Download { kContentFile, kAnsi, kText };
std::string DownloadName(const IssueEntry& entry, Download download);

// A picture of the entry in words: "TITLE by AUTHOR of GROUP: DESCRIPTION"
// (HTML), the group when the source's SAUCE record names one.
std::string AltText(const IssueEntry& entry);

std::string IndexPage(std::string_view issue_title, const std::vector<IssueEntry>& entries,
                      SiteLinks links);
// Entry `index` of `entries`, with links to its neighbours in reading order.
// Every field of the record of the entry's source, as a description list
// under its own heading; entry pages show it below the picture.
std::string SauceRecordList(const SauceRecord& record);

std::string EntryPage(std::string_view issue_title, const std::vector<IssueEntry>& entries,
                      std::size_t index, SiteLinks links);

// The start of a page: its head (the style sheet from `root`, "" or "../",
// `head_extra` at the end) and the opening of its body.
std::string PageHead(std::string_view title, std::string_view description,
                     std::string_view head_extra = "", std::string_view root = "");

// The search form and the list of what it finds, which search.js fills.
std::string SearchBox(std::string_view label);

// CP437 text in UTF-8.
std::string Utf8Text(std::string_view cp437);

// "by AUTHOR", and "of GROUP" when the source's SAUCE record names one (HTML).
std::string CreditsOf(const IssueEntry& entry);

// Per entry its page, title, author, section, description and each row
// that holds words as [ROW, TEXT] (ROW from 1, as the page's anchor row-ROW;
// TEXT the row's words, drawing left out), as JSON.
// Every entry names its issue; pages are named from the site's top, the
// issue's site in `folder` ("" or "velmora-3/" on a shelf).
struct SearchedIssue {
  const std::vector<IssueEntry>& entries;
  std::string_view title;
  std::string folder;
};
std::string SearchIndex(std::span<const SearchedIssue> issues);

}  // namespace vel3::tools
