// What the scene's renderers draw differently: small files of one construct
// each give that construct's one finding at its byte; files that every
// renderer draws alike give none.

#include "tools/importers/ansi_compat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/importers/ansi_art.h"

namespace vel3::tools {
namespace {

// The defaults describe a record that gives no finding by itself, so a case names just the field
// it changes.
struct Record {
  std::uint8_t flags = 0;
  int width = 80;
  std::string font = "IBM VGA";
};

// The 1Ah end and a SAUCE record of character art.
std::string Sauce(const Record& record) {
  std::string sauce =
      "\x1A"
      "SAUCE00"
      "compat fixture";
  // The 1Ah byte stands before the 128 bytes of the record, which is why each field offset below
  // is written as 1 plus its place in the record.
  sauce.resize(1 + 128, ' ');
  sauce[1 + 94] = 1;
  sauce[1 + 95] = 1;
  sauce[1 + 96] = static_cast<char>(record.width & 0xFF);
  sauce[1 + 97] = static_cast<char>(record.width >> 8);
  // Overwrites the padding, since a space here would count 32 comment lines.
  sauce[1 + 104] = 0;
  sauce[1 + 105] = static_cast<char>(record.flags);
  std::string font = record.font;
  // The font field is the last 22 bytes of the record (106 + 22 = 128). Sizing the name to exactly
  // that, filled with zeros or cut, keeps the record's length right.
  font.resize(22, '\0');
  sauce.replace(1 + 106, 22, font);
  return sauce;
}

struct CompatCase {
  const char* name;
  std::string bytes;
  // The one finding, or none.
  std::optional<CompatCode> code;
  // Counted in bytes from 0 at the start of the file; not looked at when code is empty.
  std::size_t offset = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CompatCase. Failures then show the case name instead of raw bytes.
void PrintTo(const CompatCase& c, std::ostream* out) {
  *out << c.name;
}

std::string Row(char letter, int cells) {
  return std::string(static_cast<std::size_t>(cells), letter);
}

// A text with no finding and a record: the offset of the record in it.
const std::string kArt = "a";
// One byte of kArt and the 1Ah byte. It has to change with the length of kArt; the flags byte of
// the record is then at 2 + 105 = 107 and the font at 108.
constexpr std::size_t kRecordAt = 2;

std::vector<CompatCase> Cases() {
  using enum CompatCode;
  // Several clean cases are near misses of a finding: from column 3, 77 forward reaches column 80
  // and is clean, while 78 passes the margin. Offsets point at the byte that starts the construct:
  // after 80 x's the CR is byte 80, and a four-byte colour reset between them moves the LF to 84.
  // In the erase case five bytes of colour and "ab" put the Esc at 7. The NUL case passes its
  // length, 6, because the string would otherwise end at the first NUL.
  return {
      {"clean", "\x1b[0;1;34mHello\x1b[0m\r\n\x1b[44m  \x1b[0m world\r\n", std::nullopt},
      {"clean_with_sauce", "\x1b[5mon\x1b[0m a bright background\r\n" + Sauce({.flags = 0x01}),
       std::nullopt},
      {"clean_row_of_79_then_crlf", Row('x', 79) + "\r\nnext", std::nullopt},
      {"clean_full_rows_that_wrap", Row('x', 80) + Row('y', 80) + "z", std::nullopt},
      {"clean_cursor_forward_to_column_80", "ab\x1b[77Cc", std::nullopt},
      {"clean_erase_on_black", "\x1b[31mab\x1b[K", std::nullopt},
      {"clean_long_line_of_an_80_column_record", Row('w', 100) + "\r\n" + Sauce({}), std::nullopt},
      {"full_row_crlf", Row('x', 80) + "\r\nnext", kFullRowCrLf, 80},
      {"full_row_colour_then_lf", Row('x', 80) + "\x1b[0m\nnext", kFullRowCrLf, 84},
      {"cursor_past_margin", "ab\x1b[78Cc", kCursorPastMargin, 2},
      {"erase_line_background", "\x1b[44mab\x1b[K", kEraseLineBackground, 7},
      {"nul_bytes", std::string("ab\0\0cd", 6), kNulByte, 2},
      {"true_colour_pablodraw", "\x1b[1;255;128;0tA", kTrueColour, 0},
      {"true_colour_sgr", "a\x1b[38;2;10;20;30mb", kTrueColour, 1},
      {"blink_without_ice", "a\x1b[5mb", kBlinkWithoutIce, 1},
      {"blink_with_a_record_without_ice", "a\x1b[0;5mb" + Sauce({}), kBlinkWithoutIce, 1},
      {"wide_without_sauce", Row('w', 100) + "\r\n", kWideWithoutSauce, 80},
      {"sauce_letter_spacing_9", kArt + Sauce({.flags = 0x04}), kSauceLetterSpacing,
       kRecordAt + 105},
      {"sauce_letter_spacing_8", kArt + Sauce({.flags = 0x02}), kSauceLetterSpacing,
       kRecordAt + 105},
      {"sauce_aspect_legacy", kArt + Sauce({.flags = 0x08}), kSauceAspectRatio, kRecordAt + 105},
      {"sauce_aspect_square", kArt + Sauce({.flags = 0x10}), kSauceAspectRatio, kRecordAt + 105},
      {"sauce_amiga_font", kArt + Sauce({.font = "Amiga Topaz 1"}), kSauceFont, kRecordAt + 106},
  };
}

class CompatFixture : public ::testing::TestWithParam<CompatCase> {};

TEST_P(CompatFixture, GivesItsOneFindingAtItsByte) {
  const CompatCase& c = GetParam();
  const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
  const std::vector<CompatFinding> findings = FindCompatDifferences(bytes, "fixture.ans");
  // Collected before the checks, so that a failure lists each finding, unexpected ones included.
  std::string described;
  for (const CompatFinding& finding : findings)
    described += DescribeCompatFinding(finding, true) + "\n";
  if (!c.code) {
    EXPECT_TRUE(findings.empty()) << described;
    return;
  }
  // Must stop the test here, since findings[0] is read next. A second finding fails too: each
  // construct has to give its own finding and no side effects.
  ASSERT_EQ(findings.size(), 1u) << described;
  // Comparing names rather than codes makes a failure print readable rule names.
  EXPECT_EQ(RuleOf(findings[0].code).name, RuleOf(*c.code).name);
  EXPECT_EQ(findings[0].offset, c.offset);
}

INSTANTIATE_TEST_SUITE_P(Constructs, CompatFixture, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CompatCase>& info) {
                           // GoogleTest accepts letters, digits and underscores in these names and
                           // needs them unique, so a new case must be named accordingly.
                           return std::string(info.param.name);
                         });

TEST(CompatFindings, NameTheCellAsVel3DrawsItAndTheRule) {
  // The first line takes bytes 0 to 3 and the x's 4 to 83, so the finding is at byte 84, the CR.
  // Its column, 81, is the place in the source line, while the description gives the last cell
  // drawn, column 80.
  const std::string text = "ab\r\n" + Row('x', 80) + "\r\n";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const std::vector<CompatFinding> findings = FindCompatDifferences(bytes, "fixture.ans");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].line, 2);
  EXPECT_EQ(findings[0].column, 81);
  EXPECT_EQ(DescribeCompatFinding(findings[0], true),
            "full-row-crlf at byte 84 (row 2, column 80)");
  // With false the description goes on with the rule's texts: what vel3 does, what others do, and
  // how to make them agree.
  const std::string full = DescribeCompatFinding(findings[0], false);
  EXPECT_NE(full.find(". vel3: the cursor wraps to the next row"), std::string::npos) << full;
  EXPECT_NE(full.find(". Others: viewers that follow the VT100"), std::string::npos) << full;
  EXPECT_NE(full.find(". To agree: leave out the line end"), std::string::npos) << full;
}

TEST(CompatFindings, ARunOfNulsIsOneFindingWithItsLength) {
  // The length is given because the literal holds NULs. The three at bytes 1 to 3 join into one
  // finding, and the b between keeps the one at byte 5 apart. Its column 6 shows that each NUL
  // takes up a cell.
  const std::string text("a\0\0\0b\0c", 7);
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const std::vector<CompatFinding> findings = FindCompatDifferences(bytes, "fixture.ans");
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(DescribeCompatFinding(findings[0], true),
            "nul-byte at byte 1 (row 1, column 2), 3 bytes");
  EXPECT_EQ(DescribeCompatFinding(findings[1], true), "nul-byte at byte 5 (row 1, column 6)");
}

TEST(CompatFindings, AFileTheImporterCannotReadIsNamedAsTheImporterNamesIt) {
  // The importer does not accept Esc followed by a parenthesis; its error has to come through to
  // the caller instead of an empty list of findings.
  const std::string text = "ok\r\n\x1b(B";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  EXPECT_THROW(FindCompatDifferences(bytes, "broken.ans"), TextArtError);
}

TEST(CompatRules, EveryCodeHasItsRuleInOrder) {
  // A rule's place in the table equals the value of its code, so a new rule must go in at the same
  // position as its code in the enum.
  for (std::size_t index = 0; index < CompatRules().size(); ++index) {
    const CompatRule& rule = CompatRules()[index];
    EXPECT_EQ(static_cast<std::size_t>(rule.code), index) << rule.name;
    EXPECT_FALSE(rule.construct.empty() || rule.vel3.empty() || rule.others.empty() ||
                 rule.advice.empty())
        << rule.name;
  }
}

}  // namespace
}  // namespace vel3::tools
