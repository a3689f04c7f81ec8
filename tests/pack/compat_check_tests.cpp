// `vel3-pack check --compat`: ANSI files and folders of them looked at for
// what the scene's renderers draw differently, and `check` of an issue source
// doing the same for its ANSI sources, as warnings.

#include "pack_test.h"
#include "tools/importers/ansi_compat.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

// The output of the command goes to work_ and the art to art_. They are kept apart because some
// tests check the whole art folder, where stdout.txt and stderr.txt would be in the way.
class CompatCommand : public ::testing::Test {
 protected:
  int Run(const std::string& arguments) { return RunPack(arguments, work_.path()); }
  std::string Out() const { return ReadFile(work_.path() / "stdout.txt"); }
  std::string Err() const { return ReadFile(work_.path() / "stderr.txt"); }
  // Returns the full path, in the form the findings print it, so that tests can build the expected
  // text from it.
  std::string Art(const std::string& name, const std::string& bytes) {
    art_.Write(name, bytes);
    return (art_.path() / name).string();
  }

  IssueFolder work_;
  IssueFolder art_;
};

TEST_F(CompatCommand, ACleanFileHasNoFinding) {
  const std::string clean = Art("clean.ans", "\x1b[1;36mcyan\x1b[0m\r\nplain\r\n");
  EXPECT_EQ(Run("check --compat " + clean), 0);
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(Out(),
            "vel3-pack: looked at 1 file: 0 are drawn differently by some renderer; no findings\n");
}

TEST_F(CompatCommand, NamesTheFileLineByteAndRuleOfEachConstruct) {
  Art("clean.ans", "plain\r\n");
  fs::create_directories(art_.path() / "sub");
  // The escape is at byte 6, counted from 0: "ok" and its line end take bytes 0 to 3, the two
  // spaces 4 and 5. Lines and columns count from 1, hence 2:3. The file is in a subfolder, so the
  // search must go below the first level.
  const std::string blink = Art("sub/blink.ans", "ok\r\n  \x1b[5mblinks\r\n");
  EXPECT_EQ(Run("check --compat " + art_.path().string()), 0);
  // Only the part about the other renderers comes from the rule table; the rest of the message is
  // fixed here and has to change together with the tool's wording.
  EXPECT_EQ(Err(), blink +
                       ":2:3: warning: blink-without-ice at byte 6 (row 2, column 3): blink (SGR "
                       "5 or 6) in a file without the SAUCE iCE flag. vel3: the cell blinks, as "
                       "on DOS (attribute bit 7). Others: " +
                       std::string(tools::RuleOf(tools::CompatCode::kBlinkWithoutIce).others) +
                       ". To agree: set the iCE flag in the SAUCE record when bright "
                       "backgrounds are meant, or leave blink out.\n");
  EXPECT_EQ(Out(),
            "vel3-pack: looked at 2 files: 1 is drawn differently by some renderer; 0 errors, 1 "
            "warning\n");
}

TEST_F(CompatCommand, ManyOfARuleAreCountedPastTheFirstEight) {
  std::string rows;
  for (int row = 0; row < 12; ++row)
    rows += std::string(80, 'x') + "\r\n";
  const std::string file = Art("rows.ans", rows);
  EXPECT_EQ(Run("check --compat " + file), 0);
  const std::string err = Err();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 9) << err;
  EXPECT_NE(err.find(file + ":2:81: warning: full-row-crlf at byte 162 (row 3, column 80)\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find(file + ": warning: full-row-crlf: 4 more like these, the last at byte 982\n"),
            std::string::npos)
      << err;
}

TEST_F(CompatCommand, CellArtIsLookedAtForItsSauceRecordAlone) {
  std::string record(128, '\0');
  record.replace(0, 7, "SAUCE00");
  // Offset 94 of a SAUCE record is the data type, where 6 is XBin; the font name starts at offset
  // 106.
  record[94] = 6;
  record.replace(106, 13, "Amiga Topaz 1");
  // Cells that would be NULs and a full row to an ANSI reader.
  const std::string cells = "XBIN\x1A" + std::string(200, '\0');
  // The 205 bytes of cells and the 1Ah put the record at byte 206, and its font field at 206 + 106
  // = 312, the byte that the finding names.
  const std::string xbin = Art("amiga.xb", cells + "\x1A" + record);
  EXPECT_EQ(Run("check --compat " + art_.path().string()), 0);
  const std::string err = Err();
  EXPECT_TRUE(err.starts_with(xbin + ": warning: sauce-font at byte 312 (the SAUCE record): a "))
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(CompatCommand, AFileTheImporterCannotReadIsAnError) {
  // The escape is followed by "(" and not by "[". The importer cannot read this, so it is an error
  // with status 1, where a mere difference between renderers is a warning with status 0.
  const std::string broken = Art("broken.ans", "\x1b(B");
  EXPECT_EQ(Run("check --compat " + broken), 1);
  EXPECT_NE(Err().find("error: cannot be looked at as ANSI art: an escape that is not followed"),
            std::string::npos)
      << Err();
}

TEST_F(CompatCommand, CheckOfAnIssueSourceWarnsOfItsAnsiSources) {
  WriteSourceFolder(art_, FixtureSections());
  // Several entries of the fixture use art.ans, but a single warning is expected: the file is
  // reported once, not once for each entry.
  art_.Write("art.ans", std::string(kAnsiSource) + "\x1b[5m!");
  EXPECT_EQ(Run("check " + art_.path().string()), 0) << Err();
  EXPECT_NE(Err().find((art_.path() / "art.ans").string() + ":2:2: warning: blink-without-ice"),
            std::string::npos)
      << Err();
  EXPECT_EQ(Out(),
            "vel3-pack: checked the source of 50 entries in 7 sections: 0 errors, 1 "
            "warning\n");
  EXPECT_FALSE(fs::exists(art_.path() / "Vel3.Dat")) << "check writes nothing";
}

TEST_F(CompatCommand, CheckEntriesShowsTheKeptRecordWithItsControlsEscaped) {
  WriteSourceFolder(art_, FixtureSections());
  std::string record(128, '\0');
  const std::string title = "SAUCE00Harbour lights \x1b[2J\xB0";
  // As many bytes are replaced as are put in, so the record keeps its 128 bytes and the rest of
  // the title field stays NUL.
  record.replace(0, title.size(), title);
  // Type 1 with file type 1 is ANSI art, offset 104 says that no comment lines follow, and bit 0
  // of the flags at 105 is the iCE flag, printed below as "yes".
  record[94] = 1;
  record[95] = 1;
  record[104] = 0;
  record[105] = 0x01;
  art_.Write("art.ans", std::string(kAnsiSource) + "\x1A" + record);
  const fs::path issue = work_.path() / "issue";
  ASSERT_EQ(Run("build " + art_.path().string() + " " + issue.string()), 0) << Err();
  ASSERT_EQ(Run("check --entries " + issue.string()), 0) << Err();
  const std::string out = Out();
  // Intro entry 3 is made from art.ans. The title's escape byte is printed as U+001B, and its byte
  // B0h, a light shade in code page 437, as U+2591.
  EXPECT_NE(out.find("  \"intro entry 3\" by author 3, 2 rows\n    SAUCE title: Harbour lights "
                     "U+001B[2J\u2591\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    SAUCE iCE colours: yes\n"), std::string::npos) << out;
}

TEST_F(CompatCommand, OneFolderToCheckUnlessCompat) {
  EXPECT_EQ(Run("check " + art_.path().string() + " " + work_.path().string()), 2);
  EXPECT_NE(Err().find("give one folder, or --compat with files and folders"), std::string::npos)
      << Err();
  WriteSourceFolder(art_, FixtureSections());
  // A source folder has no packed entries to list, so the option is refused as wrong use and not
  // as a fault of the source.
  EXPECT_EQ(Run("check --entries " + art_.path().string()), 2);
  EXPECT_NE(Err().find("--entries lists the entries of an issue folder; build the source first"),
            std::string::npos)
      << Err();
}

TEST(CompatManual, DescribesEveryRule) {
  // Read from the source tree, so a rule added to the table fails here until the manual has an
  // item line with exactly its name.
  const std::string manual = ReadFile(fs::path(VEL3_SOURCE_DIR) / "dist/man/vel3-pack.1");
  for (const tools::CompatRule& rule : tools::CompatRules())
    EXPECT_NE(manual.find(".It Sy " + std::string(rule.name) + "\n"), std::string::npos)
        << rule.name;
}

}  // namespace
}  // namespace vel3::pack_tests
