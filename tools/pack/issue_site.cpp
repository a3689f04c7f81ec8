#include "tools/pack/issue_site.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "frontends/files/temporary_files.h"
#include "frontends/png/png_file.h"
#include "machine/adapter_font.h"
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

void CopyReader(const fs::path& reader, const StagedFolder& staged) {
  for (const fs::directory_entry& file : fs::directory_iterator(reader)) {
    if (!file.is_regular_file() || IsIssueFile(file.path()))
      continue;
    RefuseLinkOutOfReader(reader, file);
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
  const std::string family(kWebFontFamily);
  return "/* The adapter's font, the IBM VGA 8x16 glyphs of console-data (GPL-2.0). */\n"
         "@font-face {\n  font-family: \"" +
         family + "\";\n  src: url(\"" + std::string(kFontName) +
         "\") format(\"truetype\");\n  font-display: swap;\n}\n.art {\n  font-family: \"" + family +
         "\", \"DejaVu Sans Mono\", \"Liberation Mono\", monospace;\n}\n";
}

fs::path StagedFile(const StagedFolder& staged, const std::string& name) {
  const fs::path path = staged.staged_path(name);
  fs::create_directories(path.parent_path());
  return path;
}

void Succeed(const std::string& failure) {
  if (!failure.empty())
    throw std::runtime_error(failure);
}

// Its first screen, and the whole piece.
void WritePictures(const IssueEntry& entry, const StagedFolder& staged) {
  const Picture screen = RenderScreen(entry.rows);
  Succeed(frontends::WritePng(StagedFile(staged, ScreenPictureName(entry)), screen.width,
                              screen.height, screen.rgba));
  const IndexedPicture piece = RenderRows(entry.rows, {.rows = 0});
  Succeed(frontends::WriteIndexedPng(StagedFile(staged, PiecePictureName(entry)), piece.width,
                                     piece.height, piece.indices, piece.colours));
}

// The content file as the issue holds it, and the entry as ANSI art and as
// text, as vel3-pack export writes them.
void WriteDownloads(const fs::path& folder, const IssueEntry& entry, const StagedFolder& staged) {
  const std::optional<fs::path> content = FindIssueFile(folder, entry.file_name);
  if (!content)
    throw std::runtime_error("cannot find " + entry.file_name + " in " + folder.string());
  const frontends::BoundedRead read = ReadIssueFile(*content, kMostContentFileBytes);
  if (!read.bytes)
    throw std::runtime_error("cannot read " + content->string() + ": " + read.fault);
  staged.write_file(DownloadName(entry, Download::kContentFile), *read.bytes);
  staged.write_file(DownloadName(entry, Download::kAnsi), AnsiArtOf(entry, SauceDateToday()).bytes);
  staged.write_file(DownloadName(entry, Download::kText), PlainTextOf(entry.rows));
}

// The site of a packed issue folder.
MadeFolder SiteOfIssue(const fs::path& folder, const fs::path& out, const SiteOptions& options,
                       Findings& findings) {
  const std::string title =
      options.title.value_or(ReadIssueTitle(folder).value_or(std::string(kUntitledIssue)));
  const SiteLinks links{.reader = options.reader.has_value()};
  return MakeFolderOfIssue(
      folder, out, findings,
      [&](const std::vector<IssueEntry>& entries, const StagedFolder& staged) {
        staged.write_file("index.html", IndexPage(title, entries, links));
        for (std::size_t index = 0; index < entries.size(); ++index) {
          staged.write_file(EntryPageName(entries[index]), EntryPage(title, entries, index, links));
          WritePictures(entries[index], staged);
          WriteDownloads(folder, entries[index], staged);
        }
        // A script, which the contents page loads also from a disk.
        staged.write_file(kSearchIndexName,
                          "// The contents page's search index.\nvel3SearchIndex(" +
                              SearchIndex(entries) + ");\n");
        staged.write_file("site.css", std::string(kSiteStyle) + "\n" + FontRules() +
                                          ColourRules(ModeThreeColours()));
        staged.write_file(kFontName,
                          TrueTypeFont(machine::kAdapterFont,
                                       "The IBM VGA 8x16 glyphs of Debian's console-data, GPL-2.0; "
                                       "outlines made by vel3-pack"));
        staged.write_file("search.js", kSearchScript);
        staged.write_file("look.js", kLookScript);
        if (options.reader) {
          CopyReader(*options.reader, staged);
          staged.write_file(std::string(kReaderFolder) + "/" + std::string(kIssueScriptName),
                            IssueScript(folder, entries, title));
        }
      });
}

// A folder beside the site for the issue built from its source, removed
// again once the site is made, or by a signal that ends vel3-pack before.
class BuiltIssue {
 public:
  explicit BuiltIssue(const fs::path& site)
      : folder_(frontends::TemporaryBeside(site, "issue", 0)),
        listed_(frontends::ListTemporary(folder_, frontends::TemporaryKind::kFolder)) {}
  ~BuiltIssue() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    frontends::ForgetTemporary(listed_);
  }
  BuiltIssue(const BuiltIssue&) = delete;
  BuiltIssue& operator=(const BuiltIssue&) = delete;

  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
  int listed_ = -1;
};

}  // namespace

MadeFolder BuildSite(const fs::path& folder, const fs::path& out, const SiteOptions& options,
                     Findings& findings) {
  if (options.reader) {
    if (const std::optional<std::string> fault = ReaderFault(*options.reader)) {
      findings.error(options.reader->string(), 0, 0, *fault);
      return {};
    }
  }
  std::error_code error;
  if (fs::is_regular_file(folder / kManifestName, error)) {
    if (const std::optional<std::string> refusal = ReplaceRefusal(out, folder)) {
      findings.error(out.string(), 0, 0, *refusal);
      return {};
    }
    const BuiltIssue built(out);
    if (!BuildIssue(folder, built.folder(), findings))
      return {};
    return SiteOfIssue(built.folder(), out, options, findings);
  }
  if (!FindIssueFile(folder, kIndexName)) {
    findings.error(folder.string(), 0, 0,
                   "holds neither " + std::string(kManifestName) +
                       " (an issue's source, which the site is then built from) nor " +
                       std::string(kIndexName) + " (an issue that vel3-pack build packed)");
    return {};
  }
  return SiteOfIssue(folder, out, options, findings);
}

}  // namespace vel3::tools
