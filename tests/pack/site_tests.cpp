// The issue as a web site: the article's rows as coloured text, and
// `vel3-pack site` on the bundled issue. The pages in a browser (search,
// colours, accessibility, the reader's link) are tested by tests/web.

#include "tools/pack/issue_site.h"

#include "tools/pack/issue_folder.h"
#include "tools/pack/issue_script.h"
#include "tools/pack/issue_title.h"

#include <regex>

#include "pack_test.h"
#include "tools/pack/shelf_html.h"
#include "tools/pack/site_html.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

// Checks the web site made from an issue at two levels. The plain tests call the HTML helpers
// directly, some with rows put together by RowOfCells, and compare the text they return. The
// SiteCommand tests run the vel3-pack command, mostly through Run, let it write into site_, and
// then look for fragments of the pages, scripts and pictures left there. Out, Err and Title read
// what a run has left behind, so a test looks at one run's results before it starts the next. Many
// of these tests rest on entries of the bundled issue, so a change to that issue can fail them.
tools::TextArtRow RowOfCells(std::string_view characters, std::string_view attributes) {
  tools::TextArtRow row = tools::kBlankRow;
  // A character needs its attribute at the same index, and a row holds 80 cells. Cells past the
  // text stay as kBlankRow has them, which is what BlankTail expects in the HTML.
  for (std::size_t cell = 0; cell < characters.size(); ++cell) {
    row[2 * cell] = static_cast<std::uint8_t>(characters[cell]);
    row[2 * cell + 1] = static_cast<std::uint8_t>(attributes[cell]);
  }
  return row;
}

// The blanks that fill a row behind `cells` cells of text, in the text-art
// blank's classes.
std::string BlankTail(std::size_t cells) {
  // The first closing tag ends the blank run, the second the row's span that kFirstRow opened.
  // `cells` may be at most 80, since the subtraction is unsigned; "abc" leaves 77 blanks. The
  // blanks form a run of their own only if the text's last cell has other classes than theirs, so
  // the cases avoid ending in white on black.
  return "<span class=\"fF b0\">" + std::string(80 - cells, ' ') + "</span></span>\n";
}

// The start of the first row, whose anchor search results link to.
constexpr std::string_view kFirstRow = "<span class=\"row\" id=\"row-1\">";

// `html` is what follows kFirstRow: the runs of text, the blank tail and the closing tags.
struct ArtCase {
  const char* name;
  tools::TextArtRow row;
  std::string html;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the row's
// bytes.
void PrintTo(const ArtCase& art, std::ostream* out) {
  *out << art.name;
}

class ArtLine : public ::testing::TestWithParam<ArtCase> {};

TEST_P(ArtLine, IsTheRowsCharactersInTheirColours) {
  const std::vector<tools::TextArtRow> rows{GetParam().row};
  // Compared whole, so an extra span or a wrong border between runs fails as well as a wrong
  // character.
  EXPECT_EQ(tools::ArtLines(rows), std::string(kFirstRow) + GetParam().html);
}

// An attribute's low four bits pick the text colour, bits 4 to 6 the background, and bit 7 adds
// the class k: 0x1F is fF b1, and 0xCE is colour E on background 4, blinking. Runs also break
// where letters meet drawing characters, though the attribute stays 0x07, because the hidden ones
// need a span of their own. The last case gives its length, 3, since a plain literal would end at
// the NUL.
INSTANTIATE_TEST_SUITE_P(
    Rows, ArtLine,
    ::testing::Values(
        ArtCase{"OneRunPerAttribute", RowOfCells("abc", "\x1F\x1F\x4E"),
                "<span class=\"fF b1\">ab</span><span class=\"fE b4\">c</span>" + BlankTail(3)},
        ArtCase{"BoxLinesAndBlocksAreHiddenFromScreenReaders",
                RowOfCells("\xDA\xC4 x\xDB\xB0", "\x07\x07\x07\x07\x07\x07"),
                "<span class=\"f7 b0\" aria-hidden=\"true\">┌─</span><span class=\"f7 b0\"> "
                "x</span><span class=\"f7 b0\" aria-hidden=\"true\">█░</span>" +
                    BlankTail(6)},
        ArtCase{"MarkupCharactersAreEscaped", RowOfCells("<&>\"", "\x07\x07\x07\x07"),
                "<span class=\"f7 b0\">&lt;&amp;&gt;&quot;</span>" + BlankTail(4)},
        ArtCase{"BitSevenBlinksOverTheLowBackgrounds", RowOfCells("!", "\xCE"),
                "<span class=\"fE b4 k\">!</span>" + BlankTail(1)},
        ArtCase{"CodesBelowThirtyTwoAreTheirGlyphs",
                RowOfCells(std::string_view("\x01\x07\x00", 3), "\x07\x07\x07"),
                "<span class=\"f7 b0\">☺•␀</span>" + BlankTail(3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArtLines, AnchorEveryRowByItsNumberFromOne) {
  const std::vector<tools::TextArtRow> rows(3, tools::kBlankRow);
  const std::string html = tools::ArtLines(rows);
  // Three rows must reach row-3 and go no further, so counting from 0 and drawing a row too many
  // both fail.
  EXPECT_NE(html.find("<span class=\"row\" id=\"row-3\">"), std::string::npos) << html;
  EXPECT_EQ(html.find("row-4"), std::string::npos) << html;
}

TEST(SiteColours, AreTheAdaptersSixteenAndItsEightBackgrounds) {
  // The colours not set here are zero. The values are written as 0xRRGGBB and come out as six hex
  // digits in lower case, leading zeros included.
  std::array<std::uint32_t, 16> colours{};
  colours[1] = 0x0000AA;
  colours[14] = 0xFFFF55;
  const std::string rules = tools::ColourRules(colours);
  EXPECT_NE(rules.find(".f1 { color: #0000aa; }"), std::string::npos) << rules;
  EXPECT_NE(rules.find(".fE { color: #ffff55; }"), std::string::npos) << rules;
  EXPECT_NE(rules.find(".b1 { background-color: #0000aa; }"), std::string::npos) << rules;
  // Bit 7 of an attribute means blinking on the site, which leaves three bits, 0 to 7, for the
  // background.
  EXPECT_EQ(rules.find(".b8"), std::string::npos) << rules;
}

TEST(SiteSections, GoByTheirMenuNames) {
  // Section numbers start at 1 here, while the list of fixture sections is indexed from 0.
  EXPECT_EQ(tools::SectionName(1), "intr0-duction");
  EXPECT_EQ(tools::SectionName(2), "art-icles");
  EXPECT_EQ(tools::SectionName(7), "bbs");
}

// --- The command --------------------------------------------------------------------

class SiteCommand : public ::testing::Test {
 protected:
  // `vel3-pack site` of `folder` (the bundled issue unless told) into site_.
  int Run(const std::string& arguments, const std::string& folder = VEL3_BUNDLED_ISSUE) {
    // Gives the command's exit status: the tests expect 0 for success, 1 for a folder or reader it
    // refuses and 2 for a usage error. `arguments` goes into the command line as it stands, so a
    // value with blanks in it needs quotes.
    return RunPack("site " + folder + " " + site_.string() + " " + arguments, work_.path());
  }
  // RunPack leaves the command's two output streams as files in the folder it is given, here
  // work_.
  std::string Out() const { return ReadFile(work_.path() / "stdout.txt"); }
  std::string Err() const { return ReadFile(work_.path() / "stderr.txt"); }

  // A web reader's folder as scripts/web leaves it: the reader's files, each
  // holding its name, and an issue beside them.
  fs::path WebReader() const {
    // Files that hold their own names let a test tell by the content which one was copied.
    // Vel3.Dat, Tarq1.Bin, 7.Sau and site.toml play an issue that was already in the reader's
    // folder and is not the one being published.
    fs::create_directories(work_.path() / "web");
    for (const char* name : {"index.html", "issue-loader.js", "page.js", "vel3.js", "vel3.css",
                             "issue-files.js", "Vel3.Dat", "Tarq1.Bin", "7.Sau", "site.toml"})
      work_.Write(std::string("web/") + name, name);
    return work_.path() / "web";
  }

  std::string Title(const std::string& page) const {
    const std::string html = ReadFile(site_ / page);
    // 7 is the length of the opening title tag. The page must have both tags, and the text comes
    // back as it stands in the HTML, with its entities still escaped.
    const std::size_t start = html.find("<title>") + 7;
    return html.substr(start, html.find("</title>") - start);
  }

  IssueFolder work_;
  // Named but not created, so that its absence shows that a refused command wrote nothing. It is
  // initialised from work_ and has to be declared after it.
  fs::path site_ = work_.path() / "site";
};

// Counts matches that do not overlap; a default-constructed iterator marks the end. The iterator
// keeps a pointer to the pattern, so the pattern must outlive the count, as a temporary passed by
// a caller does.
std::size_t Count(const std::string& text, const std::regex& pattern) {
  return static_cast<std::size_t>(std::distance(
      std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST_F(SiteCommand, WritesAPageAndAPictureForEveryEntryAndLinksThemInReadingOrder) {
  ASSERT_EQ(Run("--title Velmora --no-reader"), 0) << Err();
  // An exact comparison, so stdout may hold nothing but this line.
  EXPECT_EQ(Out(), "vel3-pack: wrote the site of 50 entries into " + site_.string() +
                       ", without a reader\n");
  const std::string index = ReadFile(site_ / "index.html");
  EXPECT_EQ(Count(index, std::regex("<div><a href=\"[a-z0-9]+-[0-9]+\\.html\">")), 50u);
  EXPECT_EQ(index.find("reader/"), std::string::npos);
  for (const char* name : {"intro-1.html", "bb5-2.html", "screens/arti-4.png", "site.css",
                           "search.js", "search-index.js"}) {
    EXPECT_TRUE(fs::is_regular_file(site_ / name)) << name;
  }
  // The links form one chain through the whole issue: intro-1 has no page before it, arti-1 leads
  // back over the section's border to intro-3, and bb5-2 has no page after it.
  const std::string first = ReadFile(site_ / "intro-1.html");
  EXPECT_EQ(first.find("rel=\"prev\""), std::string::npos);
  EXPECT_NE(first.find("rel=\"next\" href=\"intro-2.html\""), std::string::npos);
  const std::string crossing = ReadFile(site_ / "arti-1.html");
  EXPECT_NE(crossing.find("rel=\"prev\" href=\"intro-3.html\""), std::string::npos);
  EXPECT_EQ(ReadFile(site_ / "bb5-2.html").find("rel=\"next\""), std::string::npos);
  EXPECT_NE(crossing.find("<html lang=\"en\">"), std::string::npos);
}

TEST_F(SiteCommand, ShowsEachEntryAsAnArchiveDoesWithItsWholePictureFilesAndPreviews) {
  ASSERT_EQ(Run("--no-reader"), 0) << Err();
  const std::string index = ReadFile(site_ / "index.html");
  // Thumbnails are shown at a quarter of the 720x400 first screen, which is 180x100. The alt text
  // must give title, credits and description, none of them empty.
  EXPECT_EQ(Count(index, std::regex("<li><img class=\"thumbnail\" src=\"screens/[a-z0-9]+-[0-9]+"
                                    "\\.png\" width=\"180\" height=\"100\" loading=\"lazy\" "
                                    "alt=\"The first screen of [^\"]+ by [^\"]+: [^\"]+\">")),
            50u)
      << index;
  EXPECT_NE(index.find("by Vireo Lamb of Vespertine Ink</span>"), std::string::npos);

  // Without --address the preview picture has a relative path; the test that gives an address
  // expects the whole one in its place.
  const std::string kiln = ReadFile(site_ / "asc11-6.html");
  for (const char* part :
       {"<meta property=\"og:image\" content=\"screens/asc11-6.png\">",
        "<meta property=\"og:title\" content=\"Kilnborn logo\">",
        "<meta name=\"twitter:card\" content=\"summary_large_image\">",
        "alt=\"Kilnborn logo by Vireo Lamb of Vespertine Ink: ansi logo for the Kilnborn art "
        "group, "
        "fire colours\">",
        "<a href=\"files/asc11-6.ans\" download>", "<a href=\"files/asc11-6.txt\" download>"}) {
    EXPECT_NE(kiln.find(part), std::string::npos) << part;
  }
  // The whole piece, all its rows, beyond the first screen.
  const std::string article = ReadFile(site_ / "arti-4.html");
  // The expected height is worked out from the content file: its bytes divided by kRowBytes give
  // the rows, and a row is 16 dots high, so 40 rows would make 640. There must be more than 25
  // rows for the check to tell the whole piece from its first screen.
  const std::size_t rows =
      fs::file_size(fs::path(VEL3_BUNDLED_ISSUE) / "Dask1.Bin") / tools::kRowBytes;
  ASSERT_GT(rows, 25u);
  EXPECT_NE(article.find("<img class=\"piece\" src=\"pieces/arti-4.png\" width=\"720\" height=\"" +
                         std::to_string(rows * 16) + "\""),
            std::string::npos)
      << article;
  EXPECT_TRUE(fs::is_regular_file(site_ / "pieces" / "arti-4.png"));
  // The content file is offered byte for byte, beside a plain text version and an ANSI one that
  // carries a SAUCE record.
  EXPECT_EQ(ReadFile(site_ / "files" / "Dask1.Bin"),
            ReadFile(fs::path(VEL3_BUNDLED_ISSUE) / "Dask1.Bin"));
  EXPECT_NE(article.find("<a href=\"files/Dask1.Bin\" download>Dask1.Bin</a>"), std::string::npos);
  EXPECT_NE(ReadFile(site_ / "files" / "arti-4.txt").find("sixteen"), std::string::npos);
  EXPECT_NE(ReadFile(site_ / "files" / "arti-4.ans").find("SAUCE00"), std::string::npos);
}

TEST_F(SiteCommand, IndexesEachRowsWordsUnderItsAnchorForTheSearch) {
  ASSERT_EQ(Run("--no-reader"), 0) << Err();
  const std::string index = ReadFile(site_ / "search-index.js");
  // The index is a script that hands an array to vel3SearchIndex, not bare JSON, so the call is
  // part of the expected start.
  EXPECT_TRUE(index.starts_with("// The contents page's search index.\nvel3SearchIndex([\n"))
      << index;
  const std::size_t entry = index.find(
      "{\"page\":\"arti-4.html\",\"issue\":\"Velmora 3\",\"title\":\"Sixteen colours only\"");
  ASSERT_NE(entry, std::string::npos) << index;
  // An entry takes one line, so the cut at the next newline keeps the checks below from matching
  // another entry's rows.
  const std::string line = index.substr(entry, index.find('\n', entry) - entry);
  EXPECT_NE(line.find(",\"description\":\"choosing a palette when the card only gives you "
                      "sixteen\",\"rows\":[["),
            std::string::npos)
      << line;
  // Rows are numbered as their anchors are; a row of drawing alone has no words.
  const std::regex row(R"(\[([0-9]+),"[^"]+"\])");
  // The pattern asks for at least one character between the quotes, so a row with empty text would
  // not count.
  EXPECT_GT(Count(line, row), 10u) << line;
  EXPECT_EQ(line.find("[0,"), std::string::npos);
}

TEST_F(SiteCommand, ShowsTheSauceRecordOfAnEntrysSource) {
  ASSERT_EQ(Run("--no-reader"), 0) << Err();
  const std::string neon = ReadFile(site_ / "asc11-7.html");
  // One string over several lines, so it fixes the order of the fields too. The ampersand in the
  // author field has to be escaped.
  EXPECT_NE(neon.find("<h2>Its SAUCE record</h2>\n<dl class=\"sauce\">\n<dt>title</dt><dd>Neon "
                      "night</dd>\n<dt>author</dt><dd>Harrow &amp; Jolt</dd>\n"),
            std::string::npos)
      << neon;
  EXPECT_NE(neon.find("<dt>font</dt><dd>IBM VGA</dd>\n"), std::string::npos);
  EXPECT_EQ(ReadFile(site_ / "asc11-1.html").find("Its SAUCE record"), std::string::npos)
      << "text art has no record";
}

TEST_F(SiteCommand, SaysWhereNoReaderIsInstalledWhenGivenNone) {
  // With neither --reader nor --no-reader the command looks in its installed place,
  // share/vel3/web. Finding no reader there is a warning and not a failure: the status is 0 and
  // the site is written without a reader folder. The test needs that place to hold no reader.
  ASSERT_EQ(Run(""), 0) << Err();
  EXPECT_NE(Err().find("share/vel3/web: warning: no web reader is installed there"),
            std::string::npos)
      << Err();
  EXPECT_FALSE(fs::exists(site_ / "reader"));
}

TEST_F(SiteCommand, PutsTheReaderBesideTheSiteWithTheSitesIssueInAScript) {
  ASSERT_EQ(Run("--reader " + WebReader().string()), 0) << Err();
  EXPECT_EQ(Err(), "");
  // The file's content is its own name, as WebReader wrote it, so this shows that the reader's
  // file arrived unchanged.
  EXPECT_EQ(ReadFile(site_ / "reader" / "vel3.js"), "vel3.js");
  // The issue the reader's folder held stays behind.
  EXPECT_FALSE(fs::exists(site_ / "reader" / "Vel3.Dat"));
  EXPECT_FALSE(fs::exists(site_ / "reader" / "Tarq1.Bin"));
  EXPECT_FALSE(fs::exists(site_ / "reader" / "7.Sau"));
  // In the reader's folder this file held only its own name. The site's copy must be written anew,
  // with the files of the published issue in Base64 under their file names.
  const std::string script = ReadFile(site_ / "reader" / "issue-files.js");
  const std::string index = ReadFile(fs::path(VEL3_BUNDLED_ISSUE) / "Vel3.Dat");
  EXPECT_NE(script.find("\"Vel3.Dat\": \"" + tools::Base64(index) + "\""), std::string::npos);
  EXPECT_NE(script.find("\"Dask1.Bin\": \""), std::string::npos);
  // The name the reader's tab takes.
  EXPECT_NE(
      script.find("\"site.toml\": \"" + tools::Base64(tools::IssueTitleFile("Velmora 3")) + "\""),
      std::string::npos);
  // The fragment gives section and entry number, so an entry's page links to its own place in the
  // reader, while the contents page links to the reader without a place.
  EXPECT_NE(ReadFile(site_ / "arti-4.html").find("href=\"reader/index.html#arti/4\""),
            std::string::npos);
  EXPECT_NE(ReadFile(site_ / "index.html").find("href=\"reader/index.html\""), std::string::npos);
}

TEST_F(SiteCommand, PublishesALinkInTheReadersFolderOnlyWhenItNamesAFileOfThatFolder) {
  const fs::path reader = WebReader();
  // The target is relative and resolves inside the reader's folder, which is what makes this link
  // acceptable.
  fs::create_symlink("page.js", reader / "page-link.js");
  ASSERT_EQ(Run("--reader " + reader.string()), 0) << Err();
  EXPECT_EQ(ReadFile(site_ / "reader" / "page-link.js"), "page.js");

  work_.Write("secret.txt", "not for the web");
  // The target lies in work_, one level above the reader's folder, so following the link would
  // publish a file that is no part of the reader.
  fs::create_symlink(work_.path() / "secret.txt", reader / "secret.js");
  // The first run's site has to go, or the last check could not show that the refused run wrote
  // nothing.
  fs::remove_all(site_);
  EXPECT_EQ(Run("--reader " + reader.string()), 1);
  EXPECT_NE(Err().find("secret.js is a link to " + (work_.path() / "secret.txt").string() +
                       ", outside the reader's folder"),
            std::string::npos)
      << Err();
  EXPECT_FALSE(fs::exists(site_));
}

TEST_F(SiteCommand, NamesTheSiteInTheLettersOfItsTitleAsGiven) {
  ASSERT_EQ(Run("--no-reader --title 'Café <3'"), 0) << Err();
  EXPECT_EQ(Title("index.html"), "Café &lt;3");
  // An entry's page puts the site's title last, behind a middle dot. Searching from the end finds
  // that dot even if the entry's own title has one.
  EXPECT_EQ(Title("arti-4.html").substr(Title("arti-4.html").rfind("· ")), "· Café &lt;3");
}

TEST_F(SiteCommand, ShowsPicturesOfArtInTheirOwnColoursAndTellsThemInWords) {
  ASSERT_EQ(Run("--no-reader"), 0) << Err();
  const std::string kiln = ReadFile(site_ / "asc11-6.html");
  // The site treats asc11-6 as a picture and arti-4 as text. A picture has no button for the
  // readable look, and since its characters are hidden from screen readers, a sentence in words
  // has to take their place.
  EXPECT_EQ(kiln.find("id=\"look\""), std::string::npos) << "no readable look for a picture";
  EXPECT_NE(kiln.find("<pre class=\"art picture\" aria-hidden=\"true\">"), std::string::npos);
  EXPECT_NE(kiln.find("<p class=\"visually-hidden\">A picture in the characters and colours of a "
                      "text screen, 80 columns by "),
            std::string::npos)
      << kiln;
  EXPECT_NE(kiln.find(" of Vespertine Ink: "), std::string::npos);
  const std::string article = ReadFile(site_ / "arti-4.html");
  EXPECT_NE(article.find("<button id=\"look\""), std::string::npos);
  EXPECT_NE(article.find("<pre class=\"art text\">"), std::string::npos);
  const std::string style = ReadFile(site_ / "site.css");
  // The rules of the readable look must go through .text: a selector with .readable directly
  // before a colour class would recolour pictures too.
  EXPECT_NE(style.find(".readable .text .f4.b0 {"), std::string::npos);
  EXPECT_EQ(style.find(".readable .f"), std::string::npos) << "the look leaves pictures alone";
}

TEST_F(SiteCommand, RefusesAReaderFolderThatIsNoWebReader) {
  // The folder exists but has no index.html, so what is refused is its contents and not a wrong
  // path.
  EXPECT_EQ(Run("--reader " + work_.path().string()), 1);
  EXPECT_NE(Err().find("holds no index.html"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(site_));
}

TEST_F(SiteCommand, BuildsAnIssuesSourceFirstAndNamesTheSiteAfterItsManifest) {
  const IssueFolder source;
  WriteSourceFolder(source, FixtureSections());
  ASSERT_EQ(Run("--no-reader", source.path().string()), 0) << Err();
  // No --title is given, so the name has to come from the source's manifest.
  EXPECT_EQ(Title("index.html"), "Fixture");
  EXPECT_EQ(Title("arti-2.html"), "arti entry 2 by author 2 · Fixture");
  // The issue built on the way is gone again.
  for (const fs::directory_entry& left : fs::directory_iterator(work_.path()))
    EXPECT_FALSE(left.path().filename().string().starts_with(".site.")) << left.path();
}

TEST_F(SiteCommand, NamesTheSiteOfABuiltIssueAsItsSourceWouldUnlessToldOtherwise) {
  const IssueFolder source;
  WriteSourceFolder(source, FixtureSections());
  const fs::path built = work_.path() / "built";
  ASSERT_EQ(RunPack("build " + source.path().string() + " " + built.string(), work_.path()), 0);
  ASSERT_EQ(Run("--no-reader", built.string()), 0) << Err();
  // The command sees only the built folder here, so the manifest's title must have been kept with
  // the issue by the build.
  EXPECT_EQ(Title("index.html"), "Fixture");
  // A title given on the command line wins over the kept one. This run also replaces the site
  // written by the run before.
  ASSERT_EQ(Run("--no-reader --title Other", built.string()), 0) << Err();
  EXPECT_EQ(Title("index.html"), "Other");
}

TEST_F(SiteCommand, SaysWhatItExpectsOfAFolderThatIsNoIssue) {
  fs::create_directories(work_.path() / "notes");
  work_.Write("notes/readme.txt", "not an issue");
  EXPECT_EQ(Run("--no-reader", (work_.path() / "notes").string()), 1);
  // The message names both files because the command takes either an issue's source or a built
  // issue.
  EXPECT_NE(Err().find("holds neither issue.toml (an issue's source, which the site is then "
                       "built from) nor Vel3.Dat"),
            std::string::npos)
      << Err();
  EXPECT_FALSE(fs::exists(site_));
}

TEST(ShelfNames, AreTheLettersAndDigitsOfTheNameInLowerCase) {
  // A run of other characters becomes one hyphen, and none stays at either end. The two bytes of é
  // are dropped and not turned into e, which leaves caf-co. A name with no usable character falls
  // back to "issue".
  EXPECT_EQ(tools::NameSlug("Velmora 3"), "velmora-3");
  EXPECT_EQ(tools::NameSlug("  Caf\xC3\xA9 & Co. "), "caf-co");
  EXPECT_EQ(tools::NameSlug("***"), "issue");
  // The third name gives the same slug as the first and gets -2, so the two issues do not share a
  // folder. The results keep the order of the names.
  EXPECT_EQ(tools::IssueFolders({"Velmora 3", "Other", "velmora 3"}),
            (std::vector<std::string>{"velmora-3", "other", "velmora-3-2"}));
}

TEST_F(SiteCommand, MakesAShelfOfSeveralIssuesWithPagesPerAuthorAndGroupACatalogueAndOneSearch) {
  const IssueFolder source;
  WriteSourceFolder(source, FixtureSections());
  // Calls RunPack itself because Run passes a single folder. The last path is the site and those
  // before it are the issues, one already built and one still a source.
  ASSERT_EQ(RunPack("site " + std::string(VEL3_BUNDLED_ISSUE) + " " + source.path().string() + " " +
                        site_.string() + " --no-reader --title Shelf",
                    work_.path()),
            0)
      << Err();
  // The count covers both issues, 50 entries from each.
  EXPECT_EQ(Out(), "vel3-pack: wrote the site of 100 entries into " + site_.string() +
                       ", without a reader\n");
  // The styles, the search, the catalogue and the pages for authors and groups lie once at the
  // top, while an issue's own pages lie in a folder named by its slug.
  for (const char* name :
       {"velmora-3/index.html", "velmora-3/arti-4.html", "fixture/index.html",
        "fixture/arti-2.html", "authors/lumenhask.html", "groups/vespertine-ink.html",
        "catalogue.json", "site.css", "search.js", "search-index.js"}) {
    EXPECT_TRUE(fs::is_regular_file(site_ / name)) << name;
  }
  const std::string shelf = ReadFile(site_ / "index.html");
  EXPECT_EQ(Title("index.html"), "Shelf");
  EXPECT_NE(shelf.find("<a href=\"velmora-3/index.html\">Velmora 3</a>, 50 entries"),
            std::string::npos)
      << shelf;
  EXPECT_NE(shelf.find("<a href=\"fixture/index.html\">Fixture</a>, 50 entries"),
            std::string::npos);
  EXPECT_NE(shelf.find("<a href=\"groups/vespertine-ink.html\">Vespertine Ink</a> (1 entry)"),
            std::string::npos);
  // Each issue's site is its own, named after it.
  EXPECT_EQ(Title("velmora-3/index.html"), "Velmora 3");
  EXPECT_EQ(Title("fixture/arti-2.html"), "arti entry 2 by author 2 · Fixture");
  const std::string author = ReadFile(site_ / "authors" / "lumenhask.html");
  // Pages in authors/ lie one level down, so their links must first climb back to the top of the
  // shelf.
  EXPECT_NE(author.find("<link rel=\"stylesheet\" href=\"../site.css\">"), std::string::npos);
  EXPECT_NE(author.find("<a href=\"../velmora-3/intro-1.html\">Welcome aboard</a>"),
            std::string::npos)
      << author;
  const std::string catalogue = ReadFile(site_ / "catalogue.json");
  // Paths in the catalogue start at the shelf's top folder, and the reader is null because of
  // --no-reader.
  EXPECT_NE(catalogue.find("{\"title\": \"Velmora 3\", \"folder\": \"velmora-3\", \"contents\": "
                           "\"velmora-3/index.html\", \"reader\": null, \"entries\": ["),
            std::string::npos)
      << catalogue;
  EXPECT_NE(catalogue.find("\"title\": \"Kilnborn logo\", \"author\": \"Vireo Lamb\", \"group\": "
                           "\"Vespertine Ink\""),
            std::string::npos);
  const std::string search = ReadFile(site_ / "search-index.js");
  // Both issues have a section "arti" with the same page names, so the shared index needs the
  // issue's folder in front of the page.
  EXPECT_NE(search.find("{\"page\":\"velmora-3/arti-4.html\",\"issue\":\"Velmora 3\""),
            std::string::npos);
  EXPECT_NE(search.find("{\"page\":\"fixture/arti-2.html\",\"issue\":\"Fixture\""),
            std::string::npos);
}

TEST_F(SiteCommand, ShowsAPieceWithBlinkingCellsBlinkingAsTheScreenDoesAndStillForNoMotion) {
  const fs::path issue = work_.path() / "blinking";
  // Works on a copy, so that the bundled issue stays as it is for the other tests.
  fs::copy(VEL3_BUNDLED_ISSUE, issue, fs::copy_options::recursive);
  std::string content = ReadFile(issue / "Dask1.Bin");
  // Byte 1 is the attribute of the first cell, and its bit 7 makes that one cell blink, which is
  // enough to animate the piece. The OR gives an int, hence the cast back to char.
  content[1] = static_cast<char>(content[1] | 0x80);
  work_.Write("blinking/Dask1.Bin", content);
  ASSERT_EQ(Run("--no-reader", issue.string()), 0) << Err();
  // acTL is the PNG chunk that marks a picture as animated.
  EXPECT_NE(ReadFile(site_ / "pieces" / "arti-4.png").find("acTL"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(site_ / "pieces" / "arti-4-still.png"));
  // The source element gives the still picture to browsers set to reduced motion; others take the
  // animated one from the img element.
  EXPECT_NE(ReadFile(site_ / "arti-4.html")
                .find("<picture><source srcset=\"pieces/arti-4-still.png\" "
                      "media=\"(prefers-reduced-motion: reduce)\"><img class=\"piece\" "
                      "src=\"pieces/arti-4.png\""),
            std::string::npos);
  // arti-5 was not changed and must have no blinking cell in the bundled issue, so neither the
  // animation chunk nor a still copy may appear.
  EXPECT_EQ(ReadFile(site_ / "pieces" / "arti-5.png").find("acTL"), std::string::npos)
      << "a piece that does not blink is still";
  EXPECT_FALSE(fs::exists(site_ / "pieces" / "arti-5-still.png"));
}

TEST_F(SiteCommand, GivesSharedLinksWholeAddressesWhenToldWhereTheSiteIsPublished) {
  // The address is given without a slash at its end, and the expected links have one between it
  // and the page's path.
  ASSERT_EQ(Run("--no-reader --address https://example.org/velmora"), 0) << Err();
  const std::string page = ReadFile(site_ / "arti-4.html");
  for (const char* tag :
       {"<meta property=\"og:url\" content=\"https://example.org/velmora/arti-4.html\">",
        "<meta property=\"og:image\" content=\"https://example.org/velmora/screens/arti-4.png\">",
        "<meta name=\"twitter:image\" content=\"https://example.org/velmora/screens/"
        "arti-4.png\">"}) {
    EXPECT_NE(page.find(tag), std::string::npos) << tag;
  }
  // The address has no scheme, and that counts as wrong use of the command: status 2, where a
  // refused folder gives 1.
  EXPECT_EQ(Run("--no-reader --address example.org"), 2) << "a usage error";
  EXPECT_NE(Err().find("the address is a web address"), std::string::npos) << Err();
}

TEST_F(SiteCommand, ReplacesAnEarlierSiteAndNothingElse) {
  ASSERT_EQ(Run("--no-reader"), 0) << Err();
  // The second run finds the first one's site in its way and may replace it, since vel3-pack made
  // those files.
  ASSERT_EQ(Run("--no-reader"), 0) << Err();
  fs::remove_all(site_);
  fs::create_directories(site_);
  // A single file that vel3-pack did not make is enough for a refusal, and that file has to
  // survive it.
  work_.Write("site/notes.txt", "mine");
  EXPECT_EQ(Run("--no-reader"), 1);
  EXPECT_NE(Err().find("is a folder with files that vel3-pack did not make"), std::string::npos)
      << Err();
  EXPECT_EQ(ReadFile(site_ / "notes.txt"), "mine");
}

}  // namespace
}  // namespace vel3::pack_tests
