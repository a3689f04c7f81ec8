// The TrueType font the web site's articles are set in, read back table by
// table: the directory and checksums a browser's font sanitizer insists on,
// the character map from code page 437's Unicode characters, and outlines
// that cover exactly the lit dots.

#include "tools/pack/web_font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/cp437.h"

namespace vel3::tools {
namespace {

// Characters of test patterns: 'A' a dot at the top left, 0xDB (a
// line-drawing code) all lit, 0xB0 its right column lit, 'x' two separate
// runs on one line, everything else blank.
std::array<std::uint8_t, 256 * 16> PatternGlyphs() {
  // A character has 16 bytes, one for each line from the top, with bit 7 as the leftmost dot. 'A'
  // is 65, so its top line is byte 1040.
  std::array<std::uint8_t, 256 * 16> glyphs{};
  glyphs['A' * 16] = 0x80;
  for (int line = 0; line < 16; ++line) {
    glyphs[0xDB * 16 + line] = 0xFF;
    glyphs[0xB0 * 16 + line] = 0x01;
  }
  glyphs['x' * 16 + 5] = 0b11000011;
  return glyphs;
}

// Reads the font's big-endian numbers at byte positions counted from the start of the file. It
// shares no code with the writer, so a wrong layout cannot cancel itself out. Number reads go
// through at(), which throws past the end, so a bad offset fails the test instead of reading stray
// memory.
class FontReader {
 public:
  explicit FontReader(std::string bytes) : bytes_(std::move(bytes)) {}

  int u16(std::size_t at) const {
    // Where char is signed, a byte from 0x80 up would extend its sign into the high bits without
    // the casts.
    return static_cast<unsigned char>(bytes_.at(at)) << 8 |
           static_cast<unsigned char>(bytes_.at(at + 1));
  }
  // Reinterprets the 16 bits as two's complement: 0xFF00 becomes -256.
  int s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const {
    return static_cast<std::uint32_t>(u16(at)) << 16 | static_cast<std::uint32_t>(u16(at + 2));
  }
  std::size_t tables() const { return static_cast<std::size_t>(u16(4)); }
  // The header takes 12 bytes, then each table has a 16-byte entry: tag, checksum, offset and
  // length, four bytes each.
  std::string tag(std::size_t table) const { return bytes_.substr(12 + 16 * table, 4); }
  // The failure recorded for an absent table does not stop the test; the caller reads on from
  // offset 0, so later failures may only follow from this one.
  std::size_t offset(std::string_view tag) const {
    for (std::size_t table = 0; table < tables(); ++table) {
      if (this->tag(table) == tag)
        return u32(12 + 16 * table + 8);
    }
    ADD_FAILURE() << "no table " << tag;
    return 0;
  }
  // Adds big-endian 32-bit words modulo 2^32, as the format's checksums do. A length that is no
  // multiple of 4 takes in the padding up to the next word, and bytes past the end of the file
  // count as 0.
  std::uint32_t sum(std::size_t from, std::size_t length) const {
    std::uint32_t total = 0;
    for (std::size_t at = from; at < from + length; at += 4) {
      std::uint32_t word = 0;
      for (std::size_t byte = 0; byte < 4; ++byte)
        word = word << 8 |
               (at + byte < bytes_.size() ? static_cast<unsigned char>(bytes_[at + byte]) : 0u);
      total += word;
    }
    return total;
  }
  // The glyph of `character` by the format 4 map.
  int glyph_of(char32_t character) const {
    // Offset 8 of cmap lies in its first encoding record and holds where that record's map starts,
    // so other records are not looked at.
    const std::size_t map = offset("cmap") + u32(offset("cmap") + 8);
    const std::size_t segments = static_cast<std::size_t>(u16(map + 6) / 2);
    for (std::size_t segment = 0; segment < segments; ++segment) {
      // The map holds parallel arrays: all end codes, two bytes of padding, all start codes, all
      // deltas. With 3 segments the ends start at 14, the starts at 22 and the deltas at 28.
      const int end = u16(map + 14 + 2 * segment);
      const int start = u16(map + 16 + 2 * segments + 2 * segment);
      const int delta = u16(map + 16 + 4 * segments + 2 * segment);
      // The sum counts modulo 65536, so a delta can lower the number: U+2588 is 9608, and a delta
      // of 56148 gives 65756, which leaves glyph 220. The segment's range offset is not read, so
      // this holds only for segments that map by delta alone.
      if (static_cast<int>(character) >= start && static_cast<int>(character) <= end)
        return (static_cast<int>(character) + delta) & 0xFFFF;
    }
    return 0;
  }
  // Where a glyph's outline starts, and its length.
  std::pair<std::size_t, std::size_t> glyph(int index) const {
    // loca has one 32-bit entry more than there are glyphs. A glyph reaches from its own entry to
    // the next, and two equal entries mean it has no outline.
    const std::size_t loca = offset("loca");
    const std::uint32_t from = u32(loca + 4 * static_cast<std::size_t>(index));
    const std::uint32_t to = u32(loca + 4 * static_cast<std::size_t>(index) + 4);
    return {offset("glyf") + from, to - from};
  }
  struct Box {
    int contours, x_min, y_min, x_max, y_max;
    bool operator==(const Box&) const = default;
  };
  Box box(int index) const {
    const auto [at, length] = glyph(index);
    // An empty glyph has no header either; the numbers at its place would belong to the next
    // glyph.
    if (length == 0)
      return {0, 0, 0, 0, 0};
    return {s16(at), s16(at + 2), s16(at + 4), s16(at + 6), s16(at + 8)};
  }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

class WebFont : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so the font is built afresh every time.
  FontReader font_{TrueTypeFont(PatternGlyphs(), "test glyphs")};
};

TEST_F(WebFont, ListsItsTablesInTagOrderWithTheirChecksums) {
  ASSERT_EQ(font_.u32(0), 0x00010000u);
  ASSERT_EQ(font_.tables(), 10u);
  for (std::size_t table = 0; table < font_.tables(); ++table) {
    if (table > 0) {
      // Tags compare byte by byte, the ascending order in which a table directory has to be
      // sorted.
      EXPECT_LT(font_.tag(table - 1), font_.tag(table));
    }
    const std::size_t entry = 12 + 16 * table;
    const std::uint32_t offset = font_.u32(entry + 8);
    EXPECT_EQ(offset % 4, 0u) << font_.tag(table);
    // The head table's own sum was taken before its checksum adjustment.
    if (font_.tag(table) != "head") {
      EXPECT_EQ(font_.sum(offset, font_.u32(entry + 12)), font_.u32(entry + 4)) << font_.tag(table);
    }
  }
  EXPECT_EQ(font_.u32(font_.offset("head") + 12), 0x5F0F3CF5u);
  // The adjustment in the head table is chosen so that the words of the whole file add up to this
  // constant. A byte changed after it was computed would break the sum.
  EXPECT_EQ(font_.sum(0, font_.size()), 0xB1B0AFBAu);
}

TEST_F(WebFont, MapsEachCodesUnicodeCharacterToItsGlyph) {
  // Glyph 0 is kept for characters the font lacks, so code 0 has glyph 1 and code 255 glyph 256.
  // Since each code expects a glyph of its own, no two codes may share a Unicode character.
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(font_.glyph_of(machine::Cp437ToUnicode(static_cast<std::uint8_t>(code))), code + 1)
        << code;
  EXPECT_EQ(font_.glyph_of(U'\uFFFD'), 0);
}

// The numbers fit together: 16 lines of 64 units are 1024, split into 768 above the baseline and
// 256 below, and 9 dots of 64 are the advance of 576.
TEST_F(WebFont, CellsAreNineDotsOfSixtyFourUnitsBySixteenLines) {
  EXPECT_EQ(font_.u16(font_.offset("head") + 18), 1024);  // units per em
  EXPECT_EQ(font_.s16(font_.offset("hhea") + 4), 768);    // ascender
  EXPECT_EQ(font_.s16(font_.offset("hhea") + 6), -256);   // descender
  const std::size_t hmtx = font_.offset("hmtx");
  // 256 characters and glyph 0 make 257. Each has a full four-byte record here, the advance first.
  for (int glyph = 0; glyph < 257; ++glyph)
    ASSERT_EQ(font_.u16(hmtx + 4 * static_cast<std::size_t>(glyph)), 576) << glyph;
}

struct OutlineCase {
  const char* name;
  std::uint8_t code;
  FontReader::Box box;
};

void PrintTo(const OutlineCase& outline, std::ostream* out) {
  *out << outline.name;
}

// Takes font_ from WebFont and adds only the parameter, so both kinds of test look at the same
// pattern font.
class WebFontOutline : public WebFont, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(WebFontOutline, CoversTheLitDots) {
  EXPECT_EQ(font_.box(GetParam().code + 1), GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, WebFontOutline,
    ::testing::Values(
        OutlineCase{"ABlankCharacterHasNoOutline", ' ', {0, 0, 0, 0, 0}},
        OutlineCase{"ADotAtTheTopLeft", 'A', {1, 0, 704, 64, 768}},
        OutlineCase{"ALineGraphicFillsTheNinthColumnToo", 0xDB, {1, 0, -256, 576, 768}},
        OutlineCase{"OtherCodesLeaveTheNinthColumnBlank", 0xB0, {1, 448, -256, 512, 768}},
        OutlineCase{"TwoRunsOnALineAreTwoContours", 'x', {2, 0, 384, 512, 448}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vel3::tools
