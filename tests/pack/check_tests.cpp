/*
 * Damages a freshly built issue in one known way at a time and looks for the finding that the
 * check must report, with its severity, file, section, entry and line. The fixture builds the
 * issue from the shared sources; the edit helpers change bytes on disk, and the check then reads
 * the folder as it stands. A table drives most of the faults through Expect, which rebuilds the
 * issue before each edit so that no fault carries over. Further tests cover the summary lines and
 * the escaping of control bytes in what the command prints.
 */
#include "tools/pack/issue_check.h"

#include <functional>

#include "output/utf8_text.h"
#include "pack_test.h"
#include "tools/pack/issue_build.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR, LF and 1Ah bytes as given, and truncation makes the new bytes the whole
// file.
void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Changes the first `from` of the file into `to`.
void EditFile(const fs::path& path, std::string_view from, std::string_view to) {
  std::string bytes = ReadFile(path);
  const std::size_t at = bytes.find(from);
  // A failed ASSERT returns from this helper alone: the file stays unchanged, the failure is
  // recorded, and the caller goes on.
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
  WriteFile(path, bytes);
}

void EditIndex(const fs::path& folder, std::string_view from, std::string_view to) {
  EditFile(folder / "Vel3.Dat", from, to);
}

// The fixture's index, line by line: 1 "intro", 2 the marker, 3-6 the title,
// author, description and length of intro entry 1, 7 the next marker...
constexpr int kIntroAuthorLine = 4;

// One fault and the finding it must bring. Members left out at the end of an initialiser keep
// their defaults, so a short case means an error with no line.
struct CheckCase {
  const char* name;
  std::function<void(const fs::path&)> edit;
  // The finding expected, by its message; the others may come with it.
  std::string message_part;
  // Relative to the issue folder; Expect puts the folder in front before comparing.
  std::string file;
  std::string section;
  // Entries count from 1, so 0 stands for a finding tied to no single entry; line uses 0 in the
  // same way.
  int entry = 0;
  int line = 0;
  tools::Severity severity = tools::Severity::kError;
};

class IssueCheck : public ::testing::Test {
 protected:
  IssueCheck() {
    WriteSourceFolder(source_, FixtureSections());
    tools::Findings built;
    // EXPECT rather than ASSERT, because ASSERT returns from its function and cannot be used in a
    // constructor.
    EXPECT_TRUE(tools::BuildIssue(source_.path(), issue_, built)) << Listed(built);
  }

  tools::Findings Check() {
    tools::Findings findings;
    tools::CheckIssue(issue_, findings);
    return findings;
  }

  // Every case on an issue built afresh.
  void Expect(const CheckCase& c) {
    // Takes away the edits of the case before, including removed and added files. On the first
    // case it removes the issue that the constructor built.
    fs::remove_all(issue_);
    tools::Findings built;
    ASSERT_TRUE(tools::BuildIssue(source_.path(), issue_, built));
    c.edit(issue_);
    const tools::Findings findings = Check();
    // The message alone selects the finding, so one edit may bring several findings and have a
    // case for each.
    const tools::Finding* finding = FindingWith(findings, c.message_part);
    ASSERT_NE(finding, nullptr) << c.name << "\n" << Listed(findings);
    EXPECT_EQ(finding->severity, c.severity) << c.name;
    EXPECT_EQ(finding->file, (issue_ / c.file).string()) << c.name;
    EXPECT_EQ(finding->section, c.section) << c.name;
    EXPECT_EQ(finding->entry, c.entry) << c.name;
    EXPECT_EQ(finding->line, c.line) << c.name;
  }

  IssueFolder source_;
  IssueFolder output_parent_;
  fs::path issue_ = output_parent_.path() / "issue";
};

TEST_F(IssueCheck, FindsNothingInABuiltIssue) {
  const tools::Findings findings = Check();
  EXPECT_TRUE(findings.list().empty()) << Listed(findings);
}

TEST_F(IssueCheck, MatchesContentFileNamesAsDosDoesAndAcceptsAClosingEndOfText) {
  fs::rename(issue_ / "Wenk.Bin", issue_ / "WENK.BIN");
  fs::rename(issue_ / "Vel3.Dat", issue_ / "VEL3.DAT");
  // Here the 1Ah stands behind the EOF line and hides nothing, unlike the table's case that puts
  // it in front of a key line.
  WriteFile(issue_ / "VEL3.DAT", ReadFile(issue_ / "VEL3.DAT") + "\x1A");
  const tools::Findings findings = Check();
  EXPECT_TRUE(findings.list().empty()) << Listed(findings);
}

TEST_F(IssueCheck, NamesTheSectionEntryAndFileOfEveryFault) {
  const CheckCase cases[] = {
      {"missing content file", [](const fs::path& f) { fs::remove(f / "Wenk.Bin"); },
       "the content file is missing", "Wenk.Bin", "arti", 3},
      {"partial row",
       [](const fs::path& f) { WriteFile(f / "Urdo.Bin", ReadFile(f / "Urdo.Bin") + "1234567"); },
       "bytes are not a whole number of 160-byte rows", "Urdo.Bin", "arti", 2},
      {"fewer rows than stated",
       [](const fs::path& f) {
         // The file held 3 rows, 480 bytes; the first 160 are one whole row, so the row count is
         // wrong but the size is still a multiple of 160.
         WriteFile(f / "Tarq2.Bin", ReadFile(f / "Tarq2.Bin").substr(0, 160));
       },
       "holds 1 rows, fewer than the 3 the index states", "Tarq2.Bin", "intro", 2},
      {"empty content file", [](const fs::path& f) { WriteFile(f / "Ilvan.Bin", ""); },
       "holds 0 rows, fewer than the 2", "Ilvan.Bin", "bb5", 1},
      {"more rows than stated",
       [](const fs::path& f) {
         // One more row of 160 bytes makes 3 where the index states 2. Surplus rows are a warning,
         // missing ones an error.
         WriteFile(f / "Ilvan.Bin", ReadFile(f / "Ilvan.Bin") + std::string(160, ' '));
       },
       "holds 3 rows, more than the 2", "Ilvan.Bin", "bb5", 1, 0, tools::Severity::kWarning},
      {"index with LF line ends",
       [](const fs::path& f) {
         std::string bytes = ReadFile(f / "Vel3.Dat");
         std::erase(bytes, '\r');
         WriteFile(f / "Vel3.Dat", bytes);
       },
       "the lines end with an LF alone", "Vel3.Dat", "", 0, 1},
      {"lists read from an LF index",
       [](const fs::path& f) {
         // The same edit as the case above, for its second finding: without CRs the list still
         // offers entries that LoadSection no longer reads.
         std::string bytes = ReadFile(f / "Vel3.Dat");
         std::erase(bytes, '\r');
         WriteFile(f / "Vel3.Dat", bytes);
       },
       "the list offers 3 entries but LoadSection reads 0", "Vel3.Dat", "intro"},
      {"end of text inside the index",
       [](const fs::path& f) {
         // The literal is split because "\x1A" followed directly by the "a" of "arti" would be
         // read as one longer hex escape.
         EditIndex(f, "EOS\r\narti",
                   "EOS\r\n\x1A"
                   "arti");
       },
       "a 1Ah byte ends the file for the reader", "Vel3.Dat", "", 0, 18},
      {"a section behind an end of text",
       [](const fs::path& f) {
         EditIndex(f, "EOS\r\narti",
                   "EOS\r\n\x1A"
                   "arti");
       },
       "the list offers 12 entries but LoadSection reads 0", "Vel3.Dat", "arti"},
      {"author line EOS ends the list",
       [](const fs::path& f) { EditIndex(f, "author 1\r\n", "EOS\r\n"); },
       "the list offers 3 entries but LoadSection reads 1", "Vel3.Dat", "intro"},
      {"author line EOS as text",
       [](const fs::path& f) { EditIndex(f, "author 1\r\n", "EOS\r\n"); },
       "the author \"EOS\" reads as a section key or end line", "Vel3.Dat", "intro", 1,
       kIntroAuthorLine},
      {"a marker as a title",
       [](const fs::path& f) { EditIndex(f, "intro entry 1\r\n", "\x15\x1C\r\n"); },
       "LoadEntry stops the magazine: Runtime error 106", "Vel3.Dat", "intro", 2, 7},
      {"EOF in front of the key lines",
       [](const fs::path& f) { WriteFile(f / "Vel3.Dat", "EOF\r\n" + ReadFile(f / "Vel3.Dat")); },
       "the list offers 12 entries but LoadSection reads 3", "Vel3.Dat", "arti"},
      {"lists and entries from different sections",
       [](const fs::path& f) { WriteFile(f / "Vel3.Dat", "EOF\r\n" + ReadFile(f / "Vel3.Dat")); },
       "the list shows the title \"intro entry 1\" but LoadEntry opens \"arti entry 1\"",
       "Vel3.Dat", "arti", 1, 21},
      {"a word as the length",
       [](const fs::path& f) {
         EditIndex(f, "about intro 1\r\n2\r\n", "about intro 1\r\ntwo\r\n");
       },
       "LoadEntry stops the magazine: Runtime error 106", "Vel3.Dat", "intro", 1, 6},
      {"a length the viewer cannot reach",
       [](const fs::path& f) {
         EditIndex(f, "about intro 1\r\n2\r\n", "about intro 1\r\n300\r\n");
       },
       "the entry has 300 rows; the viewer shows at most 255", "Vel3.Dat", "intro", 1, 6},
      {"a title too long",
       [](const fs::path& f) { EditIndex(f, "intro entry 1\r\n", std::string(31, 't') + "\r\n"); },
       "the title has 31 characters, more than 30", "Vel3.Dat", "intro", 1, 3},
      {"a description the list centres too far left",
       [](const fs::path& f) { EditIndex(f, "about intro 1\r\n", std::string(70, 'd') + "\r\n"); },
       "more than 69", "Vel3.Dat", "intro", 1, 5, tools::Severity::kWarning},
      {"a missing key line", [](const fs::path& f) { EditIndex(f, "bb5\r\n", "bbs\r\n"); },
       "the index has no such entry", "Vel3.Dat", "bb5", 1},
      {"no index", [](const fs::path& f) { fs::remove(f / "Vel3.Dat"); }, "there is no index",
       "Vel3.Dat", ""},
      {"cells that blink",
       [](const fs::path& f) {
         std::string bytes = ReadFile(f / "Wenk.Bin");
         // A cell is a character byte and then its attribute, so odd offsets are attributes. Bytes
         // 1 and 161 belong to the first cells of rows 1 and 2, and both new values have bit 7
         // set, which makes the 2 cells of the message.
         bytes[1] = static_cast<char>(0xCE);
         bytes[161] = static_cast<char>(0x87);
         WriteFile(f / "Wenk.Bin", bytes);
       },
       "2 cells blink in the reader (attribute bit 7", "Wenk.Bin", "arti", 3, 0,
       tools::Severity::kWarning},
  };
  // An ASSERT that fails inside Expect ends that case alone; the cases after it still run.
  for (const CheckCase& c : cases)
    Expect(c);
}

TEST_F(IssueCheck, WarningsAloneLeaveTheIssueWithoutErrors) {
  EditIndex(issue_, "about intro 1\r\n", std::string(70, 'd') + "\r\n");
  const tools::Findings findings = Check();
  EXPECT_FALSE(findings.has_errors()) << Listed(findings);
  EXPECT_EQ(findings.count(tools::Severity::kWarning), 1u) << Listed(findings);
}

TEST_F(IssueCheck, SumsUpWhatItCheckedAndListsTheEntriesAsTheReaderReadsThem) {
  tools::Findings findings;
  tools::CheckSummary summary = tools::CheckIssue(issue_, findings);
  EXPECT_EQ(tools::CheckSummaryLine(summary, findings),
            "checked 50 entries in 7 sections: no findings");
  ASSERT_EQ(summary.entries.size(), 50u);
  // The entries of all sections stand in one list. Intro has three, at 0 to 2, so index 3 is the
  // first of arti.
  EXPECT_EQ(tools::CheckedEntryLine(summary.entries[3]),
            "arti 1  Harbo.Bin  \"arti entry 1\" by author 1, 2 rows");

  // The missing file and the length that is no number are the 2 errors; the description of 70
  // characters, one past the limit of 69, is the warning.
  fs::remove(issue_ / "Wenk.Bin");
  EditIndex(issue_, "about intro 1\r\n2\r\n", "about intro 1\r\ntwo\r\n");
  EditIndex(issue_, "about intro 2\r\n", std::string(70, 'd') + "\r\n");
  findings = tools::Findings();
  summary = tools::CheckIssue(issue_, findings);
  EXPECT_EQ(tools::CheckSummaryLine(summary, findings),
            "checked 50 entries in 7 sections: 2 errors, 1 warning")
      << Listed(findings);
  EXPECT_EQ(tools::CheckedEntryLine(summary.entries[0]),
            "intro 1  Tarq1.Bin  (LoadEntry stops the magazine)");
}

// Every place of `text` where a terminal would act rather than show: a byte
// below 20h other than a newline, DEL, a C1 character or a byte that is no
// UTF-8 character's (a raw C1 byte among them). Empty when there is none.
std::string ControlsIn(std::string_view text) {
  std::string found;
  // Counts decoded characters, not bytes: "ab" and then an escape byte gives " at character 2".
  std::size_t position = 0;
  for (const char32_t character : output::DecodeUtf8(text)) {
    const bool acted_on = character == output::kInvalidUtf8 ||
                          (character < 0x20 && character != '\n') ||
                          (character >= 0x7F && character <= 0x9F);
    if (acted_on)
      found += " at character " + std::to_string(position);
    ++position;
  }
  return found;
}

// A title can retitle the terminal (OSC), clear it (CSI), or reprogram it
// (DCS), in 7-bit or C1 form: none of it reaches the terminal.
TEST_F(IssueCheck, ListsEntriesWithTheControlsOfTheirFieldsEscaped) {
  const std::string hostile =
      "\x1b]0;retitled\x07\x1b[2J\x1bP1$qm\x1b\\\x9b"
      "2J\x9d"
      "0;x\x9c\x90q\x9c\xc2\x9b\x7f\x01";
  std::string index = ReadFile(issue_ / "Vel3.Dat");
  for (const std::string_view field : {"entry ", "author ", "about "}) {
    // The search goes on behind the inserted text, so each field word is replaced once and the
    // hostile bytes are not searched again.
    for (std::size_t at = index.find(field); at != std::string::npos;
         at = index.find(field, at + hostile.size()))
      index.replace(at, field.size(), hostile);
  }
  // The length of intro entry 1, after its description.
  const std::string length = "intro 1\r\n2\r\n";
  // "about " has already been replaced, so the search text starts at "intro 1", the part of the
  // description that is left.
  index.replace(index.find(length), length.size(), "intro 1\r\n2" + hostile + "\r\n");
  WriteFile(issue_ / "Vel3.Dat", index);

  EXPECT_EQ(RunPack("check --entries " + issue_.string(), output_parent_.path()), 1);
  // The title expected below is "arti " and the first 25 bytes of the hostile text, 30 in all, so
  // the cut falls just behind the backslash of the DCS string's end.
  const std::string out = ReadFile(output_parent_.path() / "stdout.txt");
  const std::string err = ReadFile(output_parent_.path() / "stderr.txt");
  EXPECT_EQ(ControlsIn(out), "") << out;
  EXPECT_EQ(ControlsIn(err), "") << err;
  // The title cut to 30 characters, the author to 20, as the reader reads them.
  EXPECT_NE(
      out.find(R"(arti 1  Harbo.Bin  "arti U+001B]0;retitledU+0007U+001B[2JU+001BP1$qmU+001B\" )"
               R"(by U+001B]0;retitledU+0007U+001B[2JU+001BP1$qmU+001B\\x9B2J\x9D0, 2 rows)"),
      std::string::npos)
      << out;
  EXPECT_NE(err.find("error: the title holds the control byte 1Bh"), std::string::npos) << err;
}

}  // namespace
}  // namespace vel3::pack_tests
