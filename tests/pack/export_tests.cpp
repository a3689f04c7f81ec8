// Entries written out as plain text and as ANSI art: the ANSI importer reads
// every exported entry back to the same rows, the SAUCE record carries the
// entry's texts, and `vel3-pack export` on the bundled issue gives sources
// that `vel3-pack build` packs into the same issue again.

#include "tools/pack/issue_export.h"

#include "pack_test.h"
#include "tools/importers/ansi_art.h"
#include "tools/importers/sauce.h"
#include "tools/pack/entry_export.h"
#include "tools/pack/issue_contents.h"

namespace vel3::tools {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IssueEntry. A failing parameterised test then prints the slug and file name rather than the
// whole entry.
void PrintTo(const IssueEntry& entry, std::ostream* out) {
  *out << entry.slug() << " (" << entry.file_name << ")";
}

}  // namespace vel3::tools

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

tools::IssueEntry EntryOf(std::vector<tools::TextArtRow> rows) {
  tools::IssueEntry entry;
  entry.key = "arti";
  entry.item = 4;
  entry.title = "Sixteen colours";
  entry.author = "tin kestrel";
  entry.description = "choosing a palette";
  entry.rows = std::move(rows);
  // `rows` has been moved from by now, so the count must come from entry.rows. Stating all rows as
  // shown keeps the entry free of hidden rows.
  entry.shown_rows = entry.rows.size();
  return entry;
}

// A row alternates character and attribute bytes, so the loop steps by two and writes one cell
// each time.
tools::TextArtRow FilledRow(std::uint8_t character, std::uint8_t attribute) {
  tools::TextArtRow row{};
  for (std::size_t cell = 0; cell < row.size(); cell += 2) {
    row[cell] = character;
    row[cell + 1] = attribute;
  }
  return row;
}

// Copies the chars into unsigned bytes for the importer and keeps just the rows, which is what the
// round-trip tests compare.
std::vector<tools::TextArtRow> Imported(const std::string& ansi) {
  const std::vector<std::uint8_t> bytes(ansi.begin(), ansi.end());
  return tools::ImportAnsi(bytes, "exported.ans").rows;
}

// One set of rows for the round trip. `name` becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct RowsCase {
  const char* name;
  std::vector<tools::TextArtRow> rows;
};

void PrintTo(const RowsCase& rows_case, std::ostream* out) {
  *out << rows_case.name;
}

std::vector<RowsCase> RowsCases() {
  // Every attribute once, each on the character of the same code that ANSI
  // can carry, so that the pen changes in every way between cells.
  std::vector<tools::TextArtRow> attributes(4, tools::kBlankRow);
  for (int code = 0; code < 256; ++code) {
    // The 256 codes fill the rows 80 at a time: code 255 lands in row 3, cell 15, and the cells
    // after it stay as kBlankRow made them.
    tools::TextArtRow& row = attributes[static_cast<std::size_t>(code / 80)];
    const std::size_t cell = static_cast<std::size_t>(code % 80);
    // Codes below 0x20 include controls such as 0x1B, which the export would replace by blanks.
    // Those cells get '#' instead, while the attribute byte still takes the code itself.
    row[2 * cell] = static_cast<std::uint8_t>(code < 0x20 ? '#' : code);
    row[2 * cell + 1] = static_cast<std::uint8_t>(code);
  }
  // Cells in the importer's own blank attribute look the same as cells that were never written.
  // The cases built from this row check that such blanks survive at the start of a row, at its end
  // and as whole rows, the last one included.
  const tools::TextArtRow importer_blank = FilledRow(' ', tools::kAnsiBlankAttribute);
  tools::TextArtRow blank_tail = importer_blank;
  blank_tail[0] = 'x';
  tools::TextArtRow blank_head = importer_blank;
  // Byte 158 is the character of cell 79, the last in the row, so this row has 79 blanks and then
  // text right at the edge.
  blank_head[158] = 'z';
  return {
      {"EveryAttribute", attributes},
      {"FullRowsOfOneCharacter", {FilledRow(0xDB, 0x4E), FilledRow(0xB0, 0x70)}},
      {"RowsOfTheImportersOwnBlanks", {importer_blank, blank_tail, importer_blank}},
      {"ABlankLastRow", {blank_head, importer_blank}},
      {"OnlyABlankRow", {importer_blank}},
      {"TextArtBlanks", {tools::kBlankRow, tools::kBlankRow}},
      {"BlinkingOnEveryBackground", {FilledRow('*', 0xF0), FilledRow('*', 0x8F)}},
  };
}

class AnsiRoundTrip : public ::testing::TestWithParam<RowsCase> {};

TEST_P(AnsiRoundTrip, ImportsBackToTheSameRows) {
  const tools::AnsiExport art = tools::AnsiArtOf(EntryOf(GetParam().rows), "20261225");
  // Checked apart from the rows, because a lost cell is written as a blank and none of these cases
  // should contain one.
  EXPECT_TRUE(art.lost_cells.empty());
  EXPECT_EQ(Imported(art.bytes), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnsiRoundTrip, ::testing::ValuesIn(RowsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnsiExport, CellsATerminalTakesAsControlsAreNamedAndWrittenAsBlanks) {
  tools::TextArtRow row = tools::kBlankRow;
  const std::array<std::uint8_t, 5> controls{0x09, 0x0A, 0x0D, 0x1A, 0x1B};
  // Stepping by four bytes puts the controls in cells 0, 2, 4, 6 and 8, with an ordinary cell
  // between neighbours.
  for (std::size_t i = 0; i < controls.size(); ++i)
    row[4 * i] = controls[i];
  row[2] = 0x07;  // a bullet, which terminals of the scene draw
  const tools::AnsiExport art = tools::AnsiArtOf(EntryOf({row}), "20261225");
  // This has to be an ASSERT, since the next check indexes lost_cells. Entry 3 is the control
  // 0x1A, decimal 26, in cell 6, which the message counts from 1 as column 7.
  ASSERT_EQ(art.lost_cells.size(), controls.size());
  EXPECT_EQ(art.lost_cells[3],
            "row 1, column 7: character 26 is a control to ANSI art and is "
            "written as a blank");
  // Starting again from kBlankRow states the rule: each control comes back as a plain blank, and
  // the bullet in cell 1 is kept.
  tools::TextArtRow expected = tools::kBlankRow;
  expected[2] = 0x07;
  EXPECT_EQ(Imported(art.bytes), std::vector<tools::TextArtRow>{expected});
}

TEST(AnsiExport, TheSauceRecordCarriesTheEntrysTextsAndSize) {
  tools::IssueEntry entry = EntryOf({tools::kBlankRow, tools::kBlankRow, tools::kBlankRow});
  // At 24 characters this is longer than the SAUCE author field, so the record must hold a cut
  // text.
  entry.author = "an author of twenty-five";
  // The 76 characters overflow one SAUCE comment line of 64, so the description has to come back
  // as two comments of 64 and 12 characters.
  entry.description = std::string(64, 'd') + "and the rest";
  const tools::AnsiExport art = tools::AnsiArtOf(entry, "20261225");
  const std::vector<std::uint8_t> bytes(art.bytes.begin(), art.bytes.end());
  const tools::SauceSplit split = tools::SplitSauce(bytes);
  ASSERT_TRUE(split.record.has_value());
  EXPECT_EQ(split.record->title, "Sixteen colours");
  // SAUCE keeps 20 characters of an author.
  EXPECT_EQ(split.record->author, "an author of twenty-");
  EXPECT_EQ(split.record->width_columns, 80);
  EXPECT_EQ(split.record->height_lines, 3);
  EXPECT_EQ(split.record->comments,
            (std::vector<std::string>{std::string(64, 'd'), "and the rest"}));
  ASSERT_FALSE(split.content.empty());
  // The end-of-file character 0x1A closes the art before the SAUCE data, and SplitSauce leaves it
  // in the content.
  EXPECT_EQ(split.content.back(), 0x1A);
  // The SAUCE record is the last 128 bytes of the file. Its date field starts at offset 82, after
  // the id (5), version (2), title (35), author (20) and group (20).
  EXPECT_EQ(art.bytes.substr(art.bytes.size() - 128 + 82, 8), "20261225");
}

TEST(PlainTextExport, GivesTheCodePagesCharactersWithoutTrailingBlanks) {
  tools::TextArtRow first = tools::kBlankRow;
  // These are code page 437 bytes, one per cell: 0xDA and 0xC4 draw box lines, 0x82 is é and 0x01
  // a smiling face. The export must give them as UTF-8.
  const std::string_view cells = "\xDA\xC4 caf\x82 \x01";
  for (std::size_t i = 0; i < cells.size(); ++i)
    first[2 * i] = static_cast<std::uint8_t>(cells[i]);
  tools::TextArtRow trailing_nul = tools::kBlankRow;
  // A NUL in cell 1 counts as a character, not as a trailing blank, so the third line keeps the
  // blank before it and shows the NUL as a visible symbol. The blank second row becomes an empty
  // line.
  trailing_nul[2] = 0x00;
  EXPECT_EQ(
      tools::PlainTextOf(std::vector<tools::TextArtRow>{first, tools::kBlankRow, trailing_nul}),
      "┌─ café ☺\n\n ␀\n");
}

// --- The bundled issue -------------------------------------------------------------

std::vector<tools::IssueEntry> BundledEntries() {
  tools::Findings findings;
  const auto entries = tools::ReadIssueEntries(VEL3_BUNDLED_ISSUE, findings);
  // An unreadable issue gives an empty list instead of a crash, as this also runs while the tests
  // are being registered. ReadsEveryEntryOfTheMenu then fails on the count.
  return entries ? *entries : std::vector<tools::IssueEntry>{};
}

class BundledEntryExport : public ::testing::TestWithParam<tools::IssueEntry> {};

TEST_P(BundledEntryExport, ImportsBackToTheSameContentFile) {
  const tools::IssueEntry& entry = GetParam();
  const tools::AnsiExport art = tools::AnsiArtOf(entry, "20261225");
  EXPECT_TRUE(art.lost_cells.empty());
  // The comparison is with the file's bytes and not with entry.rows, so an error in reading the
  // entries shows up here as well.
  const std::string content = ReadFile(fs::path(VEL3_BUNDLED_ISSUE) / entry.file_name);
  std::string imported;
  for (const tools::TextArtRow& row : Imported(art.bytes))
    imported.append(row.begin(), row.end());
  EXPECT_EQ(imported, content);
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledEntryExport, ::testing::ValuesIn(BundledEntries()),
                         [](const auto& info) {
                           // Joined by an underscore because GoogleTest allows no hyphen or other
                           // punctuation in a test name.
                           return info.param.key + "_" + std::to_string(info.param.item);
                         });

TEST(BundledIssueExport, ReadsEveryEntryOfTheMenu) {
  EXPECT_EQ(BundledEntries().size(), 50u);
}

// --- The command --------------------------------------------------------------------

class ExportCommand : public ::testing::Test {
 protected:
  // Each run overwrites stdout.txt and stderr.txt, so Out and Err speak of the latest run only.
  int Run(const std::string& arguments) { return RunPack(arguments, work_.path()); }
  std::string Out() const { return ReadFile(work_.path() / "stdout.txt"); }
  std::string Err() const { return ReadFile(work_.path() / "stderr.txt"); }

  IssueFolder work_;
  // Initialised from work_, which must therefore be declared first. The folder itself is not
  // created here, so tests can check whether the command made it.
  fs::path exported_ = work_.path() / "exported";
};

TEST_F(ExportCommand, BuildingTheAnsiExportGivesTheBundledIssueAgainByteForByte) {
  ASSERT_EQ(Run("export " + std::string(VEL3_BUNDLED_ISSUE) + " " + exported_.string() +
                " --ansi --text"),
            0)
      << Err();
  EXPECT_EQ(Out(), "vel3-pack: wrote 50 entries into " + exported_.string() + "\n");
  EXPECT_EQ(Err(), "");
  EXPECT_TRUE(fs::exists(exported_ / "intro-1.txt"));
  const fs::path rebuilt = work_.path() / "rebuilt";
  ASSERT_EQ(Run("build " + exported_.string() + " " + rebuilt.string()), 0) << Err();
  // Without this count, an empty bundled folder would pass the loop below with nothing compared.
  std::size_t compared = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(VEL3_BUNDLED_ISSUE)) {
    EXPECT_EQ(ReadFile(rebuilt / file.path().filename()), ReadFile(file.path()))
        << file.path().filename();
    ++compared;
  }
  // The index, 50 content files, the SAUCE records of the two ANSI sources,
  // the issue's title and the marker that vel3-pack made them.
  EXPECT_EQ(compared, 55u);
}

// Content files may hold rows past the count the index states: the viewer
// never shows them. The export keeps both the rows and the count.
TEST_F(ExportCommand, BuildingTheAnsiExportKeepsTheRowsTheIndexStates) {
  IssueFolder sources;
  WriteSourceFolder(sources, FixtureSections());
  const fs::path issue = work_.path() / "issue";
  ASSERT_EQ(Run("build " + sources.path().string() + " " + issue.string()), 0) << Err();
  std::string index = ReadFile(issue / "Vel3.Dat");
  // In the index an entry's row count follows its description. Entry 1 of intro comes from one.txt
  // with 2 rows, entry 2 of bb5 from two.txt with 3.
  for (const std::string_view stated : {"about intro 1\r\n2\r\n", "about bb5 2\r\n3\r\n"}) {
    const std::size_t at = index.find(stated);
    ASSERT_NE(at, std::string::npos) << stated;
    // Each searched text ends in the digit, CR and LF, so the digit is three from the end: index
    // 15 of the 18 characters for intro. One digit replaces another, so the index keeps its
    // length.
    index[at + stated.size() - 3] = '1';
  }
  // The temporary stream closes at the end of this statement, so the edited index is on disk
  // before the export process reads it.
  std::ofstream(issue / "Vel3.Dat", std::ios::binary | std::ios::trunc) << index;

  ASSERT_EQ(Run("export " + issue.string() + " " + exported_.string() + " --ansi"), 0) << Err();
  const std::string manifest = ReadFile(exported_ / "issue.toml");
  // A "rows" line appears where the stated count is below the rows in the file. For intro 2 the
  // two agree, so a blank line follows its source directly.
  EXPECT_NE(manifest.find("source = \"intro-1.ans\"\nrows = 1\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("source = \"intro-2.ans\"\n\n"), std::string::npos) << manifest;
  const fs::path rebuilt = work_.path() / "rebuilt";
  ASSERT_EQ(Run("build " + exported_.string() + " " + rebuilt.string()), 0) << Err();
  for (const fs::directory_entry& file : fs::directory_iterator(issue)) {
    EXPECT_EQ(ReadFile(rebuilt / file.path().filename()), ReadFile(file.path()))
        << file.path().filename();
  }
  // The loop compares two folders on disk; this compares with the edited text in memory, so the
  // lowered counts themselves must have survived.
  EXPECT_EQ(ReadFile(rebuilt / "Vel3.Dat"), index);
}

TEST_F(ExportCommand, WantsAFormat) {
  // Status 2 marks a wrong command line, while the tests below expect 1 for a command that was
  // understood but could not be carried out.
  EXPECT_EQ(Run("export " + std::string(VEL3_BUNDLED_ISSUE) + " " + exported_.string()), 2);
  EXPECT_NE(Err().find("give --text, --ansi or both"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(exported_));
}

TEST_F(ExportCommand, LeavesAFolderOfOtherFilesAlone) {
  fs::create_directories(exported_);
  work_.Write("exported/notes.txt", "mine");
  EXPECT_EQ(Run("export " + std::string(VEL3_BUNDLED_ISSUE) + " " + exported_.string() + " --text"),
            1);
  EXPECT_NE(Err().find("is a folder with files that vel3-pack did not make"), std::string::npos)
      << Err();
  EXPECT_EQ(ReadFile(exported_ / "notes.txt"), "mine");
}

TEST_F(ExportCommand, WritesNothingForAnIssueWithErrors) {
  IssueFolder broken;
  // An index holding nothing but its end line has none of the menu's sections. The export must
  // find that out before it creates the output folder.
  broken.WriteIndex("EOF\r\n");
  EXPECT_EQ(Run("export " + broken.path().string() + " " + exported_.string() + " --text"), 1);
  EXPECT_NE(Err().find("error:"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(exported_));
}

}  // namespace
}  // namespace vel3::pack_tests
