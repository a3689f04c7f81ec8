/*
 * Turns an issue's entries, CP437 text with a colour attribute per cell, into HTML pages, colour
 * rules for the style sheet and a JSON search index, all returned as strings. CP437 text enters a
 * page through HtmlText and UTF-8 text through HtmlOfUtf8; PageHead and SearchBox insert what they
 * are given unchanged, so their callers escape first. The span classes written by ArtLines are the
 * ones ColourRules defines, and the search index numbers rows as their anchors do. Page and
 * picture names are built from the entry's slug, so links agree wherever they are written.
 */
#include "tools/pack/site_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "machine/cp437.h"
#include "machine/screen_text.h"
#include "machine/text_cells.h"
#include "shell/menu_labels.h"
#include "tools/pack/content_source.h"
#include "tools/pack/quoted_string.h"

namespace vel3::tools {
namespace {

std::string Utf8Of(std::uint8_t code) {
  std::string text;
  machine::AppendUtf8(text, machine::Cp437ToUnicode(code));
  return text;
}

// The double quote is escaped as well because the result also goes into attribute values. The
// single quote is not, so those attributes have to be written with double quotes.
void AppendHtmlCharacter(std::string& html, std::uint8_t code) {
  switch (code) {
    case '&':
      html += "&amp;";
      return;
    case '<':
      html += "&lt;";
      return;
    case '>':
      html += "&gt;";
      return;
    case '"':
      html += "&quot;";
      return;
    default:
      html += Utf8Of(code);
  }
}

// The page's classes of a cell's colours, and of blinking (its foreground
// shown half the time), read with blink enabled, as the magazine leaves it.
std::string ClassesOf(std::uint8_t attribute) {
  const char* hex = "0123456789ABCDEF";
  // Only the colours matter here, so character 0 stands in for the cell's own. Attribute 0x9E has
  // the blink bit set, background 1 and foreground 14, which gives "fE b1 k"; 0x1E gives the same
  // without the " k".
  const machine::DecodedCell cell =
      machine::CellDecoder(machine::AttributeBlink::kEnabled).decode(0, attribute);
  std::string classes = "f";
  classes += hex[cell.foreground];
  classes += " b";
  classes += hex[cell.background];
  if (cell.blinking)
    classes += " k";
  return classes;
}

// With blink enabled, attribute bits 4-6 choose one of the low eight colours.
constexpr std::size_t kBackgrounds = 8;
// What WCAG asks of normal text.
constexpr double kReadableContrast = 4.5;

// WCAG's relative luminance of a 0xRRGGBB colour, from 0 for black to 1 for white. `channel` masks
// its argument to the low byte, so the shifted colour can be passed with the higher channels still
// in it.
double RelativeLuminance(std::uint32_t colour) {
  auto channel = [](std::uint32_t value) {
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour >> 16) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour);
}

// The lighter colour goes on top whichever argument it is, so the order of the two does not
// matter. The ratio runs from 1 for equal colours to 21 for white on black, 1.05 / 0.05.
double Contrast(std::uint32_t first, std::uint32_t second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// `foreground` mixed towards white on a dark background (black on a light
// one) in steps of 1/32, until it reads on `background`.
std::uint32_t ReadableColour(std::uint32_t foreground, std::uint32_t background) {
  // Black and white contrast equally with a background of luminance about 0.179, so this split
  // picks the stronger target. At 0.18 black still reaches 0.23 / 0.05 = 4.6, and just below it
  // white reaches about 1.05 / 0.23 = 4.57. One of them therefore always passes 4.5; moving the
  // split far from here would lose that.
  const std::uint32_t target = RelativeLuminance(background) < 0.18 ? 0xFFFFFF : 0x000000;
  constexpr int kSteps = 32;
  // Step 0 is the colour itself, so one that already reads comes back unchanged, which ColourRules
  // relies on to leave out its rule. The last step is the target exactly.
  for (int step = 0; step <= kSteps; ++step) {
    std::uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int from = static_cast<int>((foreground >> shift) & 0xFF);
      const int to = static_cast<int>((target >> shift) & 0xFF);
      // Signed arithmetic, because the difference is negative on the way to black, and multiplied
      // before it is divided, or every step but the last would round to nothing. From 170 towards
      // 255 at step 16: 170 + 85 * 16 / 32 = 212.
      mixed |= static_cast<std::uint32_t>(from + (to - from) * step / kSteps) << shift;
    }
    if (Contrast(mixed, background) >= kReadableContrast)
      return mixed;
  }
  return target;
}

std::string Hex6(std::uint32_t colour) {
  // Room for six digits and the terminating zero; the mask below keeps the number from needing
  // more digits.
  char text[8];
  std::snprintf(text, sizeof text, "%06x", colour & 0xFFFFFF);
  return text;
}

// What a link shared elsewhere shows of the page: its title, description
// and first screen.
std::string SharingTags(const std::string& title, const IssueEntry& entry, const SiteLinks& links) {
  const std::string description = HtmlText(entry.description);
  // The address is joined directly to the file name, so it has to end in "/". When it is empty the
  // picture's link stays relative and the og:url tag is left out. `title` arrives escaped, while
  // the description is escaped here.
  const std::string picture = HtmlOfUtf8(links.address) + ScreenPictureName(entry);
  std::string tags;
  if (!links.address.empty()) {
    tags = "<meta property=\"og:url\" content=\"" + HtmlOfUtf8(links.address) +
           EntryPageName(entry) + "\">\n";
  }
  return tags +
         "<meta property=\"og:type\" content=\"article\">\n<meta property=\"og:title\" content=\"" +
         title + "\">\n<meta property=\"og:description\" content=\"" + description +
         "\">\n<meta property=\"og:image\" content=\"" + picture +
         "\">\n<meta property=\"og:image:width\" content=\"720\">\n<meta "
         "property=\"og:image:height\" content=\"400\">\n<meta property=\"og:image:alt\" "
         "content=\"The first screen of " +
         AltText(entry) +
         "\">\n<meta name=\"twitter:card\" content=\"summary_large_image\">\n<meta "
         "name=\"twitter:title\" content=\"" +
         title + "\">\n<meta name=\"twitter:description\" content=\"" + description +
         "\">\n<meta name=\"twitter:image\" content=\"" + picture + "\">\n";
}

// The whole piece as the adapter draws it, and its files to download.
std::string PieceAndDownloads(const IssueEntry& entry) {
  std::string html = "<h2>The whole piece as the magazine draws it</h2>\n";
  // The height follows from 16 pixels a row, so 100 rows give 1600. It counts all the rows rather
  // than shown_rows, and lets a browser reserve the space before the lazily loaded picture
  // arrives.
  const std::string picture = "<img class=\"piece\" src=\"" + PiecePictureName(entry) +
                              "\" width=\"720\" height=\"" +
                              std::to_string(entry.rows.size() * 16) +
                              "\" loading=\"lazy\" alt=\"" + AltText(entry) + "\">";
  // The <source> wins only where its media query holds; everyone else gets the <img> inside
  // <picture>, the blinking version.
  if (Blinks(entry)) {
    // It blinks as the screen does, but not for those who ask for no motion.
    html += "<picture><source srcset=\"" + StillPiecePictureName(entry) +
            "\" media=\"(prefers-reduced-motion: reduce)\">" + picture + "</picture>\n";
  } else {
    html += picture + "\n";
  }
  html += "<h2>Its files</h2>\n<ul class=\"downloads\">\n<li><a href=\"" +
          DownloadName(entry, Download::kContentFile) + "\" download>" + HtmlText(entry.file_name) +
          "</a>: the content file as the magazine reads it, binary text of " +
          std::to_string(entry.rows.size()) + " rows of 80 cells</li>\n<li><a href=\"" +
          DownloadName(entry, Download::kAnsi) + "\" download>" + entry.slug() +
          ".ans</a>: ANSI art with its SAUCE record</li>\n<li><a href=\"" +
          DownloadName(entry, Download::kText) + "\" download>" + entry.slug() +
          ".txt</a>: its text in UTF-8</li>\n</ul>\n";
  return html;
}

// The page itself rather than its folder: a site opened from a disk has no
// server to answer a folder with its index.html.
constexpr std::string_view kReaderPage = "reader/index.html";

// The fragment names the section and the entry's number in it, as in "reader/index.html#asc11/3".
std::string ReaderAddress(const IssueEntry& entry) {
  return std::string(kReaderPage) + "#" + entry.key + "/" + std::to_string(entry.item);
}

// A picture's description names its words up to about this many; the rest
// is drawing more often than not.
constexpr std::size_t kMostDescribedWords = 40;
// The magazine's gallery of art (its fourth section).
constexpr std::string_view kArtSectionKey = "asc11";

}  // namespace

// Converts without escaping, for JSON and for names kept as UTF-8. Text going straight into a page
// takes HtmlText instead, and a name converted here still has to pass through HtmlOfUtf8.
std::string Utf8Text(std::string_view cp437) {
  std::string text;
  for (const char c : cp437)
    text += Utf8Of(static_cast<std::uint8_t>(c));
  return text;
}

// Every argument is inserted as it stands, so title and description must already be escaped.
// `root` leads from the page to the folder of site.css: empty beside it, "../" one level below.
// <body> is left open for the caller to close. The empty data: icon keeps browsers from asking the
// server for a favicon.
std::string PageHead(std::string_view title, std::string_view description,
                     std::string_view head_extra, std::string_view root) {
  return "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         std::string(title) + "</title>\n<meta name=\"description\" content=\"" +
         std::string(description) + "\">\n<link rel=\"stylesheet\" href=\"" + std::string(root) +
         "site.css\">\n<link rel=\"icon\" href=\"data:,\">\n" + std::string(head_extra) +
         "</head>\n<body>\n";
}

// Escaped and free of tags, since AltText puts it inside attributes. Without a SAUCE group the "
// of ..." part is dropped.
std::string CreditsOf(const IssueEntry& entry) {
  std::string credits = "by " + HtmlText(entry.author);
  if (entry.sauce && !entry.sauce->group.empty())
    credits += " of " + HtmlText(entry.sauce->group);
  return credits;
}

// The ids are fixed, so a page can hold one such box at most. The label is inserted as HTML.
std::string SearchBox(std::string_view label) {
  return "<div class=\"search\">\n<form id=\"search\" role=\"search\" action=\"#\">\n<label "
         "for=\"words\">" +
         std::string(label) +
         "</label>\n<input id=\"words\" name=\"words\" type=\"search\" autocomplete=\"off\">\n"
         "</form>\n<p id=\"found\" role=\"status\"></p>\n<ol id=\"results\"></ol>\n</div>\n";
}

// Copying byte by byte keeps characters of several bytes whole: all their bytes are 0x80 or above
// and cannot equal one of the four ASCII characters escaped here.
std::string HtmlOfUtf8(std::string_view utf8) {
  std::string html;
  for (const char c : utf8) {
    if (c == '&' || c == '<' || c == '>' || c == '"') {
      AppendHtmlCharacter(html, static_cast<std::uint8_t>(c));
    } else {
      html += c;
    }
  }
  return html;
}

// A SAUCE record makes an entry art in whatever section it lies. EntryPage then leaves out the
// button for readable colours and describes the piece to screen readers instead of reading out its
// cells.
bool IsArtPiece(const IssueEntry& entry) {
  return entry.key == kArtSectionKey || entry.sauce.has_value();
}

// Returns HTML. The words are gathered as UTF-8 and escaped together at the end, while AltText
// comes escaped already.
std::string ArtDescription(const IssueEntry& entry) {
  std::string text = "A picture in the characters and colours of a text screen, 80 columns by " +
                     std::to_string(entry.shown_rows) + " rows: " + AltText(entry) + ".";
  std::string words;
  std::size_t count = 0;
  // The limit is tested between rows, never inside one: with 38 words gathered the next row is
  // still taken whole, so the text can pass 40 words but no line is cut.
  for (std::size_t row = 0; row < entry.shown_rows && count < kMostDescribedWords; ++row) {
    const std::string line = machine::RowText(entry.rows[row]);
    // An empty row would otherwise count as a word and add a second space.
    if (line.empty())
      continue;
    words += (words.empty() ? "" : " ") + line;
    // Words are estimated as the spaces plus one: two spaces in a line count as three words.
    count += static_cast<std::size_t>(std::count(line.begin(), line.end(), ' ')) + 1;
  }
  if (!words.empty())
    text += " The words in it: " + HtmlOfUtf8(words) + ".";
  return text;
}

// Conversion and escaping in one pass, so the result can go into text or a double-quoted attribute
// and must not be escaped again.
std::string HtmlText(std::string_view cp437) {
  std::string html;
  for (const char c : cp437)
    AppendHtmlCharacter(html, static_cast<std::uint8_t>(c));
  return html;
}

// Anchors count from 1 while `row` counts from 0, so the first row is "row-1". SearchIndex writes
// the same row + 1, and the two have to change together.
std::string RowAnchor(std::size_t row) {
  return "row-" + std::to_string(row + 1);
}

// A row holds two bytes per cell, the character at 2 * cell and its attribute at 2 * cell + 1.
// Neighbouring cells share one span as long as both the attribute and the kind of character,
// drawing or text, stay the same. Three letters followed by two drawing blocks in the same colours
// give two spans, the second hidden from screen readers.
std::string ArtLines(std::span<const TextArtRow> rows) {
  std::string html;
  for (std::size_t row_index = 0; row_index < rows.size(); ++row_index) {
    const TextArtRow& row = rows[row_index];
    html += "<span class=\"row\" id=\"" + RowAnchor(row_index) + "\">";
    int cell = 0;
    while (cell < kRowCells) {
      const std::uint8_t attribute = row[static_cast<std::size_t>(2 * cell + 1)];
      const bool decoration = machine::IsDrawingCharacter(row[static_cast<std::size_t>(2 * cell)]);
      html += "<span class=\"" + ClassesOf(attribute) + "\"";
      if (decoration)
        html += " aria-hidden=\"true\"";
      html += '>';
      // The first cell always matches the values just read from it, so each pass moves on by at
      // least one cell and no span is empty.
      while (cell < kRowCells && row[static_cast<std::size_t>(2 * cell + 1)] == attribute &&
             machine::IsDrawingCharacter(row[static_cast<std::size_t>(2 * cell)]) == decoration) {
        AppendHtmlCharacter(html, row[static_cast<std::size_t>(2 * cell)]);
        ++cell;
      }
      html += "</span>";
    }
    // The line break lies outside the row's span; inside the <pre> it is what ends the line on the
    // page.
    html += "</span>\n";
  }
  return html;
}

// Writes the rules for the class names ClassesOf makes, so the digits must stay upper case in
// both. Every foreground gets a rule, but only eight backgrounds do, because blink takes the
// attribute's top bit.
std::string ColourRules(const std::array<std::uint32_t, 16>& colours) {
  const char* hex = "0123456789ABCDEF";
  std::string rules = "/* The adapter's sixteen text colours. */\n";
  for (std::size_t colour = 0; colour < colours.size(); ++colour)
    rules += std::string(".f") + hex[colour] + " { color: #" + Hex6(colours[colour]) + "; }\n";
  for (std::size_t colour = 0; colour < kBackgrounds; ++colour) {
    rules += std::string(".b") + hex[colour] + " { background-color: #" + Hex6(colours[colour]) +
             "; }\n";
  }
  rules +=
      "/* The readable look of text articles (pictures of art keep their colours): every "
      "foreground that stands out from its background by less than 4.5 to 1 brought far "
      "enough towards white or black. */\n";
  // Each pair of colours is judged by itself, since a foreground that reads on one background may
  // not on another. The selector carries more classes than the plain ".f" rule and so overrides
  // it, but only inside .readable and on a .text block.
  for (std::size_t background = 0; background < kBackgrounds; ++background) {
    for (std::size_t foreground = 0; foreground < colours.size(); ++foreground) {
      if (foreground == background)
        continue;  // blanks, or text drawn not to be seen
      const std::uint32_t readable = ReadableColour(colours[foreground], colours[background]);
      // An unchanged colour already had enough contrast, and the plain rule covers it.
      if (readable != colours[foreground]) {
        rules += std::string(".readable .text .f") + hex[foreground] + ".b" + hex[background] +
                 " { color: #" + Hex6(readable) + "; }\n";
      }
    }
  }
  return rules;
}

// Menu items count from 1 and the labels from 0, so `menu_item` must be at least 1 and have a
// label.
std::string SectionName(int menu_item) {
  // The label's item name: 13 cells behind the colour code and the marks.
  std::string_view name =
      shell::RestingLabels[static_cast<std::size_t>(menu_item - 1)].substr(8, 13);
  // In an all-blank name the search finds nothing and returns npos, which min cuts down to the
  // size, leaving the name empty.
  name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
  // For "NEWS" with six blanks behind it, the last letter is at 3 and 10 - 4 = 6 cells go. In an
  // empty name npos + 1 wraps round to 0, so nothing is removed.
  name.remove_suffix(name.size() - (name.find_last_not_of(' ') + 1));
  return std::string(name);
}

// Like the other names below, this is relative to the issue's own folder; pages elsewhere put the
// folder in front.
std::string EntryPageName(const IssueEntry& entry) {
  return entry.slug() + ".html";
}

std::string ScreenPictureName(const IssueEntry& entry) {
  return "screens/" + entry.slug() + ".png";
}

std::string PiecePictureName(const IssueEntry& entry) {
  return "pieces/" + entry.slug() + ".png";
}

// Decides whether the entry's page refers to a still picture. One blinking cell in any row is
// enough, including rows past shown_rows, because the picture shows the whole piece.
bool Blinks(const IssueEntry& entry) {
  return std::any_of(entry.rows.begin(), entry.rows.end(),
                     [](const TextArtRow& row) { return BlinkingCells(row) > 0; });
}

// Has to exist for every entry that Blinks accepts, as PieceAndDownloads links to it for those.
std::string StillPiecePictureName(const IssueEntry& entry) {
  return "pieces/" + entry.slug() + "-still.png";
}

// The content file keeps its own name, while the two made from it are named by the slug.
std::string DownloadName(const IssueEntry& entry, Download download) {
  switch (download) {
    case Download::kContentFile:
      return "files/" + entry.file_name;
    case Download::kAnsi:
      return "files/" + entry.slug() + ".ans";
    case Download::kText:
      return "files/" + entry.slug() + ".txt";
  }
  // Reached only by a value outside the enumeration; the switch covers all three.
  return {};
}

// Both title and description are escaped, quotes included, so the result fits an alt attribute as
// well as running text.
std::string AltText(const IssueEntry& entry) {
  return HtmlText(entry.title) + " " + CreditsOf(entry) + ": " + HtmlText(entry.description);
}

// The entries must come grouped by menu item. A section opens whenever the item differs from the
// one before, so mixed entries would open the same section twice with the same id.
std::string IndexPage(std::string_view issue_title, const std::vector<IssueEntry>& entries,
                      SiteLinks links) {
  const std::string title = HtmlOfUtf8(issue_title);
  std::string html = PageHead(title, "Every article of " + title + ", to read, search and link.");
  html += "<main>\n<h1>" + title + "</h1>\n";
  if (links.reader) {
    html += "<p class=\"reader\"><a href=\"" + std::string(kReaderPage) +
            "\">Read the issue in the magazine's own "
            "reader</a> (it runs in the page; the keys are those of a PC)</p>\n";
  }
  html += SearchBox("Search the articles");
  // 0 means that no section is open yet; menu items start at 1, so the first entry always opens
  // one.
  int section = 0;
  for (const IssueEntry& entry : entries) {
    if (entry.menu_item != section) {
      if (section != 0)
        html += "</ol>\n</section>\n";
      section = entry.menu_item;
      // The section's key becomes the heading's id, the target of the "index.html#" link in each
      // entry's byline.
      html += "<section aria-labelledby=\"" + entry.key + "\">\n<h2 id=\"" + entry.key + "\">" +
              HtmlText(SectionName(section)) + "</h2>\n<ol class=\"entries\">\n";
    }
    html += "<li><img class=\"thumbnail\" src=\"" + ScreenPictureName(entry) +
            "\" width=\"180\" height=\"100\" loading=\"lazy\" alt=\"The first screen of " +
            AltText(entry) + "\"><div><a href=\"" + EntryPageName(entry) + "\">" +
            HtmlText(entry.title) + "</a> <span class=\"author\">" + CreditsOf(entry) +
            "</span><br><span class=\"description\">" + HtmlText(entry.description) +
            "</span></div></li>\n";
  }
  // Closes the last section, which no later entry does; with no entries at all there is nothing to
  // close.
  if (section != 0)
    html += "</ol>\n</section>\n";
  html += "</main>\n<script src=\"search.js\" defer></script>\n</body>\n</html>\n";
  return html;
}

// Only the values are escaped; the field names from SauceFields go in as they are.
std::string SauceRecordList(const SauceRecord& record) {
  std::string html = "<h2>Its SAUCE record</h2>\n<dl class=\"sauce\">\n";
  for (const auto& [field, value] : SauceFields(record))
    html += "<dt>" + field + "</dt><dd>" + HtmlText(value) + "</dd>\n";
  return html + "</dl>\n";
}

// `index` must lie within `entries`, whose order also decides the previous and next links: they
// run on across sections, and the first and last pages lack one each.
std::string EntryPage(std::string_view issue_title, const std::vector<IssueEntry>& entries,
                      std::size_t index, SiteLinks links) {
  const IssueEntry& entry = entries[index];
  const std::string title = HtmlText(entry.title);
  const std::string section = HtmlText(SectionName(entry.menu_item));
  // Before the page is drawn, so that a reader who chose the readable look
  // never sees the other.
  std::string html =
      PageHead(title + " by " + HtmlText(entry.author) + " · " + HtmlOfUtf8(issue_title),
               HtmlText(entry.description),
               SharingTags(title, entry, links) + "<script src=\"look.js\"></script>\n");
  html += "<nav aria-label=\"Issue\">\n<ul>\n<li><a href=\"index.html\">" +
          HtmlOfUtf8(issue_title) + ": contents</a></li>\n";
  if (index > 0) {
    html += "<li><a rel=\"prev\" href=\"" + EntryPageName(entries[index - 1]) +
            "\">Previous: " + HtmlText(entries[index - 1].title) + "</a></li>\n";
  }
  if (index + 1 < entries.size()) {
    html += "<li><a rel=\"next\" href=\"" + EntryPageName(entries[index + 1]) +
            "\">Next: " + HtmlText(entries[index + 1].title) + "</a></li>\n";
  }
  if (links.reader) {
    html += "<li><a class=\"reader\" href=\"" + ReaderAddress(entry) +
            "\">Open it in the reader</a></li>\n";
  }
  const bool art = IsArtPiece(entry);
  if (!art) {
    html +=
        "<li><button id=\"look\" type=\"button\" aria-pressed=\"false\">Readable "
        "colours</button> <label><input id=\"look-kept\" type=\"checkbox\"> on every "
        "page</label></li>\n";
  }
  html += "</ul>\n</nav>\n<main>\n<h1>" + title + "</h1>\n<p class=\"byline\">" + CreditsOf(entry) +
          ", in <a href=\"index.html#" + entry.key + "\">" + section +
          "</a></p>\n<p class=\"description\">" + HtmlText(entry.description) + "</p>\n";
  // The page shows the first shown_rows rows, which must not exceed the rows there are, because
  // first() does not cut the count down. The picture further down shows them all.
  const std::string lines = ArtLines(std::span(entry.rows).first(entry.shown_rows));
  if (art) {
    // Screen readers get the picture told in words rather than its cells.
    html +=
        "<h2 id=\"article\" class=\"visually-hidden\">The picture</h2>\n<p "
        "class=\"visually-hidden\">" +
        ArtDescription(entry) +
        "</p>\n<div class=\"art-frame\"><pre class=\"art picture\" "
        "aria-hidden=\"true\">" +
        lines + "</pre></div>\n";
  } else {
    // The class "text" is what the readable rules of ColourRules select, in place of "picture"
    // above, so only articles change with the look.
    html +=
        "<h2 id=\"article\" class=\"visually-hidden\">The article</h2>\n<div "
        "class=\"art-frame\" role=\"region\" aria-labelledby=\"article\"><pre class=\"art "
        "text\">" +
        lines + "</pre></div>\n";
  }
  html += PieceAndDownloads(entry);
  if (entry.sauce)
    html += SauceRecordList(*entry.sauce);
  html += "</main>\n</body>\n</html>\n";
  return html;
}

// Built as one array over all issues, with texts in UTF-8 and not escaped for HTML. The folder is
// joined directly to the page's name, so unlike ShelfIssue::folder it has to end in "/" or be
// empty.
std::string SearchIndex(std::span<const SearchedIssue> issues) {
  std::string json;
  for (const SearchedIssue& issue : issues) {
    for (const IssueEntry& entry : issue.entries) {
      std::string rows;
      for (std::size_t row = 0; row < entry.shown_rows; ++row) {
        const std::string line = machine::RowText(entry.rows[row]);
        // Empty rows are left out, which is why each line carries its number: text in rows 1 and 4
        // gives [1,"..."],[4,"..."].
        if (!line.empty())
          rows += (rows.empty() ? "[" : ",[") + std::to_string(row + 1) + "," + QuotedString(line) +
                  "]";
      }
      // Tested on the whole text rather than on an index, which would start again with each issue
      // and lose the comma between two issues.
      json += std::string(json.empty() ? "[\n" : ",\n") +
              "{\"page\":" + QuotedString(issue.folder + EntryPageName(entry)) +
              ",\"issue\":" + QuotedString(issue.title) +
              ",\"title\":" + QuotedString(Utf8Text(entry.title)) +
              ",\"author\":" + QuotedString(Utf8Text(entry.author)) +
              ",\"section\":" + QuotedString(SectionName(entry.menu_item)) +
              ",\"description\":" + QuotedString(Utf8Text(entry.description)) + ",\"rows\":[" +
              rows + "]}";
    }
  }
  // Without entries the opening bracket was never written, so it is added here and the result is
  // "[]".
  return (json.empty() ? "[" : json + "\n") + "]\n";
}

}  // namespace vel3::tools
