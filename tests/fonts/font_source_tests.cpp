/*
 * Checks how text drawings of glyphs are parsed into row bytes, and which file, line and message a
 * faulty drawing is reported with. GlyphText builds the sources and Parse feeds them from memory
 * under the name sample.txt, which the expected messages therefore begin with. A table of faulty
 * sources drives one parameterized test, while ReadFontSource is tried only on a path that cannot
 * be opened.
 */
#include "tools/generators/fonts/font_source.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace vel3::tools {
namespace {

// A glyph's 16 rows, all dark except `row`, which is `pattern`.
std::string GlyphText(int code, int row = 0, const std::string& pattern = "........") {
  std::string text = "glyph " + std::to_string(code) + "\n";
  for (int line = 0; line < kGlyphRows; ++line)
    text += (line == row ? pattern : "........") + "\n";
  return text;
}

std::vector<Glyph> Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseFontSource(in, "sample.txt");
}

TEST(FontSource, ReadsRowsLeftmostPixelAsBit7) {
  // The leftmost dot is 0x80: "#......#" gives 0x80 + 0x01 = 0x81, and ".##.#..." gives 0x40 +
  // 0x20 + 0x08 = 0x68.
  const std::vector<Glyph> glyphs = Parse("; a comment\n\n" + GlyphText(65, 3, "#......#") +
                                          "; next\n" + GlyphText(66, 15, ".##.#..."));
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].code, 65);
  EXPECT_EQ(glyphs[0].rows[3], 0x81);
  EXPECT_EQ(glyphs[0].rows[4], 0x00);
  EXPECT_EQ(glyphs[1].code, 66);
  EXPECT_EQ(glyphs[1].rows[15], 0x68);
}

TEST(FontSource, AcceptsDosLineEnds) {
  std::string text = GlyphText(0, 2, "####....");
  std::string dos;
  // A carriage return kept by the parser would make each row nine characters long.
  for (char c : text)
    dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::vector<Glyph> glyphs = Parse(dos);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].rows[2], 0xF0);
}

struct BadSource {
  const char* fault;
  std::string text;
  int line;
  std::string message;
};

void PrintTo(const BadSource& bad, std::ostream* out) {
  *out << bad.fault;
}

class FontSourceFault : public testing::TestWithParam<BadSource> {};

TEST_P(FontSourceFault, NamesFileAndLine) {
  const BadSource& bad = GetParam();
  try {
    Parse(bad.text);
    // Reached only if the bad source is accepted; without it the test would pass with nothing
    // checked.
    FAIL() << "no error for " << bad.fault;
  } catch (const FontSourceError& error) {
    EXPECT_EQ(error.file(), "sample.txt");
    EXPECT_EQ(error.line(), bad.line);
    EXPECT_EQ(std::string(error.what()),
              "sample.txt:" + std::to_string(bad.line) + ": " + bad.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FontSourceFault,
    testing::Values(
        // Line 1 is the header, so row r of the first glyph is line r + 2.
        BadSource{"short row", GlyphText(0, 4, "#######"), 6, "a glyph row has 8 characters"},
        BadSource{"long row", GlyphText(0, 0, "#########"), 2, "a glyph row has 8 characters"},
        BadSource{"bad character", GlyphText(0, 9, "##..x..."), 11,
                  "a glyph row holds only '#' and '.'"},
        BadSource{"out of order", GlyphText(7) + GlyphText(9), 18, "glyph 9 out of order"},
        BadSource{"repeated glyph", GlyphText(7) + "; again\n" + GlyphText(7), 19,
                  "glyph 7 out of order"},
        BadSource{"early end", GlyphText(0) + "glyph 1\n########\n", 19, "glyph 1 ends early"},
        BadSource{"code too large", "glyph 256\n", 1, "expected \"glyph N\" with N from 0 to 255"},
        BadSource{"stray text", GlyphText(0) + "glyph 1 A\n", 18,
                  "expected \"glyph N\" with N from 0 to 255"},
        BadSource{"no glyphs", "; nothing\n\n", 2, "no glyphs"}),
    [](const testing::TestParamInfo<BadSource>& info) {
      std::string name = info.param.fault;
      // GoogleTest allows no spaces in test names, so "short row" becomes "short_row".
      for (char& c : name) {
        if (c == ' ')
          c = '_';
      }
      return name;
    });

TEST(FontSource, UnreadableFileIsNamed) {
  try {
    ReadFontSource("/nonexistent/font.txt");
    FAIL() << "no error";
  } catch (const FontSourceError& error) {
    EXPECT_EQ(std::string(error.what()), "/nonexistent/font.txt: cannot open");
  }
}

}  // namespace
}  // namespace vel3::tools
