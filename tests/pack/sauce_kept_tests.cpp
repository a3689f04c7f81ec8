// The SAUCE record of an ANSI source kept whole through the issue: the build
// keeps it beside the content file, `check --entries` shows every field, and
// `export --ansi` writes it back byte for byte, comments and flags as they
// were.

#include "pack_test.h"
#include "tools/pack/issue_build.h"
#include "tools/pack/issue_check.h"
#include "tools/pack/issue_export.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

struct RecordCase {
  const char* name;
  std::uint8_t flags;
  int comment_lines;
  std::string font;
  // Pad the text fields with NULs instead of blanks.
  bool nul_padding = false;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
  *out << c.name;
}

// The comment block and the record of `c`, for kAnsiSource.
std::string RecordOf(const RecordCase& c) {
  const char pad = c.nul_padding ? '\0' : ' ';
  std::string block;
  if (c.comment_lines > 0) {
    block = "COMNT";
    for (int line = 1; line <= c.comment_lines; ++line) {
      std::string text = "comment line " + std::to_string(line) + " \xB0\xB1\xB2";
      text.resize(64, pad);
      block += text;
    }
  }
  std::string record(128, '\0');
  auto put = [&record, pad](std::size_t offset, std::string text, std::size_t width) {
    text.resize(width, pad);
    record.replace(offset, width, text);
  };
  put(0, "SAUCE00", 7);
  put(7, "Harbour lights", 35);
  put(42, "ochre_wyrm", 20);
  put(62, "Kilnborn", 20);
  put(82, "19960412", 8);
  record[90] = static_cast<char>(kAnsiSource.size());
  record[94] = 1;
  record[95] = 1;
  record[96] = 80;
  record[98] = 2;
  record[104] = static_cast<char>(c.comment_lines);
  record[105] = static_cast<char>(c.flags);
  std::string font = c.font;
  font.resize(22, '\0');
  record.replace(106, 22, font);
  return block + record;
}

std::vector<RecordCase> RecordCases() {
  return {
      {"nothing_set", 0x00, 0, ""},
      {"ice_colours", 0x01, 1, "IBM VGA"},
      {"letters_of_8_dots", 0x02, 2, "IBM VGA"},
      {"letters_of_9_dots", 0x04, 3, "IBM VGA"},
      {"legacy_aspect", 0x08, 1, "IBM EGA"},
      {"square_pixels", 0x10, 0, "Amiga Topaz 1"},
      {"every_flag", 0x1F, 5, "Amiga MicroKnight", true},
      {"a_full_comment_block", 0x05, 255, "IBM VGA"},
  };
}

class KeptRecord : public ::testing::TestWithParam<RecordCase> {
 protected:
  void SetUp() override {
    WriteSourceFolder(source_, FixtureSections());
    record_ = RecordOf(GetParam());
    source_.Write("art.ans", std::string(kAnsiSource) + "\x1A" + record_);
    tools::Findings findings;
    ASSERT_TRUE(tools::BuildIssue(source_.path(), issue_, findings)) << Listed(findings);
  }

  IssueFolder source_;
  IssueFolder work_;
  fs::path issue_ = work_.path() / "issue";
  std::string record_;
};

TEST_P(KeptRecord, ExportWritesTheSourcesRecordBackByteForByte) {
  const fs::path exported = work_.path() / "exported";
  tools::Findings findings;
  ASSERT_TRUE(
      tools::ExportIssue(issue_, exported, {.text = false, .ansi = true}, "20270101", findings)
          .written)
      << Listed(findings);
  // Entry 3 of every section has art.ans for its source.
  const std::string art = ReadFile(exported / "arti-3.ans");
  ASSERT_GT(art.size(), record_.size());
  EXPECT_EQ(art.substr(art.size() - record_.size()), record_);
  EXPECT_EQ(art[art.size() - record_.size() - 1], '\x1A');
  // Entries from text art have no record to keep and get one of their own.
  const std::string text_art = ReadFile(exported / "arti-1.ans");
  EXPECT_NE(text_art.find("SAUCE00arti entry 1"), std::string::npos);
}

TEST_P(KeptRecord, CheckShowsEveryField) {
  tools::Findings findings;
  const tools::CheckSummary summary = tools::CheckIssue(issue_, findings);
  EXPECT_FALSE(findings.has_errors()) << Listed(findings);
  const tools::CheckedEntry& entry = summary.entries.at(shell::SectionTable[0].total + 2);
  ASSERT_EQ(entry.key, "arti");
  ASSERT_EQ(entry.item, 3);
  const std::vector<std::string> lines = tools::CheckedEntrySauceLines(entry);
  ASSERT_EQ(lines.size(), 14u + static_cast<std::size_t>(GetParam().comment_lines));
  EXPECT_EQ(lines[0], "    SAUCE title: Harbour lights");
  EXPECT_EQ(lines[3], "    SAUCE date: 1996-04-12");
  if (GetParam().comment_lines > 0) {
    EXPECT_EQ(lines[14], "    SAUCE comment: comment line 1 \u2591\u2592\u2593");
  }
  EXPECT_TRUE(tools::CheckedEntrySauceLines(summary.entries.at(0)).empty())
      << "text art has no record";
}

INSTANTIATE_TEST_SUITE_P(Records, KeptRecord, ::testing::ValuesIn(RecordCases()),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vel3::pack_tests
