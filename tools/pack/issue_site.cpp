/*
 * Builds a static web site from an issue folder: an index page, a page and a PNG screen for each
 * entry, a search index, and the style, font and scripts they share. MakeFolderOfIssue supplies
 * the entries and a staged folder, and a callback writes the files into it. A web build of the
 * reader can go along in a folder of its own; it is checked for its main files before any work
 * starts and compared with the issue before it is copied. Write failures are thrown out of the
 * callback, while doubts about the reader's issue are only warnings.
 */
#include "tools/pack/issue_site.h"

#include <stdexcept>

#include "frontends/png/png_file.h"
#include "machine/adapter_font.h"
#include "tools/pack/issue_contents.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/issue_render.h"
#include "tools/pack/site_files.h"
#include "tools/pack/site_html.h"
#include "tools/pack/web_font.h"
#include "tools/textart/render.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSearchIndexName = "search.json";
// Used both for the file written and for the address in the style sheet, which must agree for the
// font to load.
constexpr std::string_view kFontName = "vga.ttf";
constexpr std::string_view kReaderFolder = "reader";
// What the web build is made of; a folder without these is not one.
constexpr std::array<std::string_view, 3> kReaderFiles = {"index.html", "vel3.js", "vel3.wasm"};

// Names the first file that is absent, or nothing when all are there. With the error code, a path
// that cannot be looked at counts as absent instead of throwing.
std::optional<std::string> ReaderFault(const fs::path& reader) {
  for (const std::string_view name : kReaderFiles) {
    std::error_code error;
    if (!fs::is_regular_file(reader / name, error))
      return reader.string() + " holds no " + std::string(name) +
             "; give the web build's folder (scripts/web --build-only makes build-web/site)";
  }
  return std::nullopt;
}

// The web build's files are a few MB; the bound only keeps a stray huge file
// from being taken into memory.
constexpr std::size_t kMostReaderFileBytes = 256 * 1024 * 1024;

// Takes the regular files directly in the folder, whatever their names, so vel3.data comes along
// too; subfolders are passed over. Each file is held whole in memory, and one that cannot be read
// throws rather than leaving the copy incomplete.
void CopyReader(const fs::path& reader, const StagedFolder& staged) {
  for (const fs::directory_entry& file : fs::directory_iterator(reader)) {
    if (!file.is_regular_file())
      continue;
    const frontends::BoundedRead read = ReadIssueFile(file.path(), kMostReaderFileBytes);
    if (!read.bytes)
      throw std::runtime_error("cannot read " + file.path().string() + ": " + read.fault);
    staged.write_file(std::string(kReaderFolder) + "/" + file.path().filename().string(),
                      *read.bytes);
  }
}

// The articles in the adapter's letters, made from the machine's own font:
// the IBM VGA 8x16 glyphs of Debian's console-data, under the GPL.
std::string FontRules() {
  // The font's address is relative, and a browser resolves it against the style sheet, so the font
  // must lie beside site.css. Until it has loaded, "swap" lets the text show in the fallback
  // fonts.
  const std::string family(kWebFontFamily);
  return "/* The adapter's font, the IBM VGA 8x16 glyphs of console-data (GPL-2.0). */\n"
         "@font-face {\n  font-family: \"" +
         family + "\";\n  src: url(\"" + std::string(kFontName) +
         "\") format(\"truetype\");\n  font-display: swap;\n}\n.art {\n  font-family: \"" + family +
         "\", \"DejaVu Sans Mono\", \"Liberation Mono\", monospace;\n}\n";
}

// The web build carries its issue in vel3.data, the files one after another;
// a reader built with another issue would open other entries than the pages
// link to.
void CheckReaderIssue(const fs::path& reader, const std::vector<IssueEntry>& entries,
                      Findings& findings) {
  const fs::path data = reader / "vel3.data";
  const frontends::BoundedRead read = ReadIssueFile(data, kMostReaderFileBytes);
  const std::optional<std::string>& bytes = read.bytes;
  if (!bytes) {
    findings.warning(data.string(), 0, 0,
                     "cannot be read: which issue the reader reads is not known");
    return;
  }
  // An entry's rows are joined back into one run of bytes and looked for anywhere in the data, so
  // the order of the files there does not matter. An entry without rows is an empty string, which
  // is always found.
  for (const IssueEntry& entry : entries) {
    std::string content;
    for (const TextArtRow& row : entry.rows)
      content.append(row.begin(), row.end());
    if (bytes->find(content) == std::string::npos) {
      findings.warning(data.string(), 0, 0,
                       "the reader was built with another issue: it does not hold " +
                           entry.file_name +
                           " as the issue has it, and its entry pages may open "
                           "other entries than the site's");
      // One mismatch is enough to tell, so there is at most one warning and not one for each
      // entry.
      return;
    }
  }
}

// WritePng is given a path of its own and does not go through write_file, so the picture's parent
// folder is made here. Its failure comes back as text and is thrown, as write_file does with its
// own.
void WriteScreen(const IssueEntry& entry, const StagedFolder& staged) {
  const Picture picture = RenderScreen(entry.rows);
  const std::string name = ScreenPictureName(entry);
  const fs::path path = staged.staged_path(name);
  fs::create_directories(path.parent_path());
  const std::string failure =
      frontends::WritePng(path, picture.width, picture.height, picture.rgba);
  if (!failure.empty())
    throw std::runtime_error(failure);
}

}  // namespace

MadeFolder BuildSite(const fs::path& folder, const fs::path& out, const SiteOptions& options,
                     Findings& findings) {
  // Tested before the issue is touched, so that a wrong reader folder gives an error and an empty
  // result with nothing staged.
  if (options.reader) {
    if (const std::optional<std::string> fault = ReaderFault(*options.reader)) {
      findings.error(options.reader->string(), 0, 0, *fault);
      return {};
    }
  }
  const SiteLinks links{.reader = options.reader.has_value()};
  // The callback holds the options, links and findings by reference, so it must run before this
  // call returns.
  return MakeFolderOfIssue(
      folder, out, findings,
      [&](const std::vector<IssueEntry>& entries, const StagedFolder& staged) {
        staged.write_file("index.html", IndexPage(options.title, entries, links));
        // Each page gets the whole list and its own position in it, not just its entry.
        for (std::size_t index = 0; index < entries.size(); ++index) {
          staged.write_file(EntryPageName(entries[index]),
                            EntryPage(options.title, entries, index, links));
          WriteScreen(entries[index], staged);
        }
        staged.write_file(kSearchIndexName, SearchIndex(entries));
        // One style sheet from three parts: the fixed style, the font's rules, and colour rules
        // made from the mode 3 colours.
        staged.write_file("site.css", std::string(kSiteStyle) + "\n" + FontRules() +
                                          ColourRules(ModeThreeColours()));
        staged.write_file(kFontName,
                          TrueTypeFont(machine::kAdapterFont,
                                       "The IBM VGA 8x16 glyphs of Debian's console-data, GPL-2.0; "
                                       "outlines made by vel3-pack"));
        staged.write_file("search.js", kSearchScript);
        staged.write_file("look.js", kLookScript);
        if (options.reader) {
          // A mismatch only warns, and the reader is copied all the same.
          CheckReaderIssue(*options.reader, entries, findings);
          CopyReader(*options.reader, staged);
        }
      });
}

}  // namespace vel3::tools
