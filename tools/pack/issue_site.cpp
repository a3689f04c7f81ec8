#include "tools/pack/issue_site.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "machine/adapter_font.h"
#include "machine/text_cells.h"
#include "machine/vga_blink.h"
#include "output/png_file.h"
#include "output/temporary_files.h"
#include "tools/pack/entry_export.h"
#include "tools/pack/index_file.h"
#include "tools/pack/issue_build.h"
#include "tools/pack/issue_contents.h"
#include "tools/pack/issue_export.h"
#include "tools/pack/issue_folder.h"
#include "tools/pack/issue_render.h"
#include "tools/pack/issue_script.h"
#include "tools/pack/issue_title.h"
#include "tools/pack/manifest.h"
#include "tools/pack/shelf_html.h"
#include "tools/pack/site_files.h"
#include "tools/pack/site_html.h"
#include "tools/pack/web_font.h"
#include "tools/textart/render.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSearchIndexName = "search-index.js";
// The name of an issue whose folder gives none.
constexpr std::string_view kUntitledIssue = "The issue";
// How long each phase of blinking lasts: half the adapter's blink, at its
// 70 Hz.
constexpr output::FrameDelay kBlinkPhase{.numerator = machine::kCharacterBlinkFrames / 2,
                                         .denominator = 70};
// The name of a shelf that is given none.
constexpr std::string_view kUntitledShelf = "The shelf";
constexpr std::string_view kFontName = "vga.ttf";
constexpr std::string_view kReaderFolder = "reader";
// What the web reader is made of; a folder without these is not one.
constexpr std::array<std::string_view, 3> kReaderFiles = {"index.html", "issue-loader.js",
                                                          "vel3.js"};

std::optional<std::string> ReaderFault(const fs::path& reader) {
  for (const std::string_view name : kReaderFiles) {
    std::error_code error;
    if (!fs::is_regular_file(reader / name, error))
      return reader.string() + " holds no " + std::string(name) +
             "; give the web reader's folder (share/vel3/web/ of the package, or build-web/site "
             "of scripts/web --build-only)";
  }
  return std::nullopt;
}

// The reader's folder may hold an issue beside it (scripts/web puts the
// bundled one there); the site's reader reads the site's issue instead.
bool IsIssueFile(const fs::path& file) {
  std::string name = file.filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == kIssueScriptName || name == "vel3.dat" || name == kIssueTitleFileName ||
         name.ends_with(".bin") || name.ends_with(".sau");
}

// The web reader's files are a few MB; the bound only keeps a stray huge file
// from being taken into memory.
constexpr std::size_t kMostReaderFileBytes = 256 * 1024 * 1024;

// A link in the reader's folder is published only when it names a file of
// that folder: one that leads out of it would publish whatever it points at.
void RefuseLinkOutOfReader(const fs::path& reader, const fs::directory_entry& file) {
  if (!file.is_symlink())
    return;
  const fs::path folder = fs::canonical(reader);
  const fs::path target = fs::weakly_canonical(file.path());
  const fs::path inside = target.lexically_relative(folder);
  if (inside.empty() || *inside.begin() == "..") {
    throw std::runtime_error(file.path().string() + " is a link to " + target.string() +
                             ", outside the reader's folder " + folder.string() +
                             ": a site publishes only the files of that folder");
  }
}

// Where the files of one issue's site go: the top of the staged folder, or
// the issue's folder of a shelf.
class SiteFiles {
 public:
  SiteFiles(const StagedFolder& staged, std::string folder)
      : staged_(staged), folder_(std::move(folder)) {}

  void write(const std::string& name, std::string_view bytes) const {
    staged_.write_file(folder_ + name, bytes);
  }
  // The staged path of `name`, its folders made.
  fs::path path(const std::string& name) const {
    const fs::path path = staged_.staged_path(folder_ + name);
    fs::create_directories(path.parent_path());
    return path;
  }

 private:
  const StagedFolder& staged_;
  std::string folder_;
};

void CopyReader(const fs::path& reader, const SiteFiles& files) {
  for (const fs::directory_entry& file : fs::directory_iterator(reader)) {
    if (!file.is_regular_file() || IsIssueFile(file.path()))
      continue;
    RefuseLinkOutOfReader(reader, file);
    const output::BoundedRead read = ReadIssueFile(file.path(), kMostReaderFileBytes);
    if (!read.bytes)
      throw std::runtime_error("cannot read " + file.path().string() + ": " + read.fault);
    files.write(std::string(kReaderFolder) + "/" + file.path().filename().string(), *read.bytes);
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

void Succeed(const std::string& failure) {
  if (!failure.empty())
    throw std::runtime_error(failure);
}

// The phase of blinking in which blinking cells show their background only.
std::vector<TextArtRow> HiddenPhase(std::vector<TextArtRow> rows) {
  const machine::CellDecoder reader(machine::AttributeBlink::kEnabled);
  for (TextArtRow& row : rows) {
    for (std::size_t cell = 0; cell < row.size(); cell += 2) {
      if (reader.decode(row[cell], row[cell + 1]).blinking)
        row[cell] = ' ';
    }
  }
  return rows;
}

// Its first screen, and the whole piece; a piece with blinking cells blinks
// as the adapter does it, 16 frames of 70 Hz a phase, beside a still one.
void WritePictures(const IssueEntry& entry, const SiteFiles& files) {
  const Picture screen = RenderScreen(entry.rows);
  Succeed(output::WritePng(files.path(ScreenPictureName(entry)), screen.width, screen.height,
                           screen.rgba));
  const IndexedPicture piece = RenderRows(entry.rows, {.rows = 0});
  if (!Blinks(entry)) {
    Succeed(output::WriteIndexedPng(files.path(PiecePictureName(entry)), piece.width, piece.height,
                                    piece.indices, piece.colours));
    return;
  }
  Succeed(output::WriteIndexedPng(files.path(StillPiecePictureName(entry)), piece.width,
                                  piece.height, piece.indices, piece.colours));
  const IndexedPicture hidden = RenderRows(HiddenPhase(entry.rows), {.rows = 0});
  const std::array<std::vector<std::uint8_t>, 2> phases{piece.indices, hidden.indices};
  Succeed(output::WriteAnimatedIndexedPng(files.path(PiecePictureName(entry)), piece.width,
                                          piece.height, phases, piece.colours, kBlinkPhase));
}

// The content file as the issue holds it, and the entry as ANSI art and as
// text, as vel3-pack export writes them.
void WriteDownloads(const fs::path& folder, const IssueEntry& entry, const SiteFiles& files) {
  const std::optional<fs::path> content = FindIssueFile(folder, entry.file_name);
  if (!content)
    throw std::runtime_error("cannot find " + entry.file_name + " in " + folder.string());
  const output::BoundedRead read = ReadIssueFile(*content, kMostContentFileBytes);
  if (!read.bytes)
    throw std::runtime_error("cannot read " + content->string() + ": " + read.fault);
  files.write(DownloadName(entry, Download::kContentFile), *read.bytes);
  files.write(DownloadName(entry, Download::kAnsi), AnsiArtOf(entry, SauceDateToday()).bytes);
  files.write(DownloadName(entry, Download::kText), PlainTextOf(entry.rows));
}

// The fixed files every site needs at its top.
void WriteSiteStyle(const SiteFiles& files) {
  files.write("site.css",
              std::string(kSiteStyle) + "\n" + FontRules() + ColourRules(ModeThreeColours()));
  files.write(std::string(kFontName),
              TrueTypeFont(machine::kAdapterFont,
                           "The IBM VGA 8x16 glyphs of Debian's console-data, GPL-2.0; "
                           "outlines made by vel3-pack"));
  files.write("search.js", kSearchScript);
}

// A script, which the contents page loads also from a disk.
std::string SearchIndexScript(const std::string& index) {
  return "// The contents page's search index.\nvel3SearchIndex(" + index + ");\n";
}

struct ReadIssue {
  fs::path folder;
  std::string title;
  std::vector<IssueEntry> entries;
};

// The site of one packed issue into `files`.
void WriteIssueSite(const ReadIssue& issue, const SiteOptions& options, const SiteFiles& files) {
  const SiteLinks links{.reader = options.reader.has_value(), .address = options.address};
  files.write("index.html", IndexPage(issue.title, issue.entries, links));
  for (std::size_t index = 0; index < issue.entries.size(); ++index) {
    files.write(EntryPageName(issue.entries[index]),
                EntryPage(issue.title, issue.entries, index, links));
    WritePictures(issue.entries[index], files);
    WriteDownloads(issue.folder, issue.entries[index], files);
  }
  const std::array<SearchedIssue, 1> searched{{{issue.entries, issue.title, ""}}};
  files.write(std::string(kSearchIndexName), SearchIndexScript(SearchIndex(searched)));
  WriteSiteStyle(files);
  files.write("look.js", kLookScript);
  if (options.reader) {
    CopyReader(*options.reader, files);
    files.write(std::string(kReaderFolder) + "/" + std::string(kIssueScriptName),
                IssueScript(issue.folder, issue.entries, issue.title));
  }
}

// The shelf's own pages above the issues' sites.
void WriteShelf(const std::vector<ReadIssue>& read, const SiteOptions& options,
                const StagedFolder& staged) {
  const std::string title = options.title.value_or(std::string(kUntitledShelf));
  std::vector<std::string> titles;
  for (const ReadIssue& issue : read)
    titles.push_back(issue.title);
  const std::vector<std::string> folders = IssueFolders(titles);
  std::vector<ShelfIssue> issues;
  std::vector<SearchedIssue> searched;
  for (std::size_t at = 0; at < read.size(); ++at) {
    const ReadIssue& issue = read[at];
    issues.push_back({.title = issue.title,
                      .folder = folders[at],
                      .entries = issue.entries,
                      .reader = options.reader.has_value()});
    SiteOptions own = options;
    if (!own.address.empty())
      own.address += folders[at] + "/";
    WriteIssueSite(issue, own, SiteFiles(staged, folders[at] + "/"));
    searched.push_back({issue.entries, issue.title, folders[at] + "/"});
  }
  const SiteFiles top(staged, "");
  const std::vector<Credited> authors = CreditedOf(issues, Credit::kAuthor);
  const std::vector<Credited> groups = CreditedOf(issues, Credit::kGroup);
  top.write("index.html", ShelfIndexPage(title, issues, authors, groups));
  for (const Credited& author : authors)
    top.write(author.page, CreditedPage(title, author, Credit::kAuthor));
  for (const Credited& group : groups)
    top.write(group.page, CreditedPage(title, group, Credit::kGroup));
  top.write("catalogue.json", Catalogue(title, issues, authors, groups));
  top.write(std::string(kSearchIndexName), SearchIndexScript(SearchIndex(searched)));
  WriteSiteStyle(top);
}

// A folder beside the site for the issue built from its source, removed
// again once the site is made, or by a signal that ends vel3-pack before.
class BuiltIssue {
 public:
  // `serial` tells the issues of a shelf apart.
  BuiltIssue(const fs::path& site, unsigned serial)
      : folder_(output::TemporaryBeside(site, "issue", serial)),
        listed_(output::ListTemporary(folder_, output::TemporaryKind::kFolder)) {}
  ~BuiltIssue() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    output::ForgetTemporary(listed_);
  }
  BuiltIssue(const BuiltIssue&) = delete;
  BuiltIssue& operator=(const BuiltIssue&) = delete;

  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
  int listed_ = -1;
};

}  // namespace

MadeFolder BuildSite(const std::vector<fs::path>& folders, const fs::path& out,
                     const SiteOptions& options, Findings& findings) {
  if (options.reader) {
    if (const std::optional<std::string> fault = ReaderFault(*options.reader)) {
      findings.error(options.reader->string(), 0, 0, *fault);
      return {};
    }
  }
  // Sources are built first, each into a folder of its own.
  std::vector<std::unique_ptr<BuiltIssue>> built;
  std::vector<ReadIssue> issues;
  std::size_t entries = 0;
  for (const fs::path& folder : folders) {
    if (const std::optional<std::string> refusal = ReplaceRefusal(out, folder)) {
      findings.error(out.string(), 0, 0, *refusal);
      return {};
    }
    fs::path packed = folder;
    std::error_code error;
    if (fs::is_regular_file(folder / kManifestName, error)) {
      built.push_back(std::make_unique<BuiltIssue>(out, static_cast<unsigned>(built.size())));
      if (!BuildIssue(folder, built.back()->folder(), findings))
        return {};
      packed = built.back()->folder();
    } else if (!FindIssueFile(folder, kIndexName)) {
      findings.error(folder.string(), 0, 0,
                     "holds neither " + std::string(kManifestName) +
                         " (an issue's source, which the site is then built from) nor " +
                         std::string(kIndexName) + " (an issue that vel3-pack build packed)");
      return {};
    }
    std::optional<std::vector<IssueEntry>> read = ReadIssueEntries(packed, findings);
    if (!read)
      return {};
    entries += read->size();
    const std::string own_title = ReadIssueTitle(packed).value_or(std::string(kUntitledIssue));
    issues.push_back({.folder = packed,
                      .title = folders.size() == 1 ? options.title.value_or(own_title) : own_title,
                      .entries = std::move(*read)});
  }
  const bool written = WriteStagedFolder(out, findings, [&](const StagedFolder& staged) {
    if (issues.size() == 1) {
      WriteIssueSite(issues.front(), options, SiteFiles(staged, ""));
    } else {
      WriteShelf(issues, options, staged);
    }
  });
  if (!written)
    return {};
  return {true, entries};
}

}  // namespace vel3::tools
