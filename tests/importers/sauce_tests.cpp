// Every field of a SAUCE record read, and the record kept byte for byte.

#include "tools/importers/sauce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel3::tools {
namespace {

// Overwrites as many bytes as the text has, so the record keeps its length and later offsets hold.
// The text must end within the record, or the string would grow.
void Put(std::string& record, std::size_t offset, std::string_view text) {
  record.replace(offset, text.size(), text);
}

// Writes the low byte first: 70000 is 0x11170 and becomes 70 11 01 00. A count above 4 would shift
// past the width of a 32-bit unsigned.
void PutWord(std::string& record, std::size_t offset, unsigned value, int bytes) {
  for (int byte = 0; byte < bytes; ++byte)
    record[offset + static_cast<std::size_t>(byte)] =
        static_cast<char>((value >> (8 * byte)) & 0xFF);
}

// Art, the 1Ah end, two comment lines and a record with every field set.
std::string FullRecordFile() {
  // Zero bytes fill whatever is not set below, such as the rest of the font name.
  std::string record(128, '\0');
  Put(record, 0, "SAUCE00");
  // Text fields are padded with spaces to their full width: 14 + 21 = 35 bytes take the title from
  // 7 to 42, where the author begins.
  Put(record, 7, "Harbour lights" + std::string(21, ' '));
  Put(record, 42, "ochre_wyrm" + std::string(10, ' '));
  Put(record, 62, "Kilnborn" + std::string(12, ' '));
  Put(record, 82, "19960412");
  // More than 65535, so a reader that took just two of the four bytes would show. It need not
  // match the three bytes of art.
  PutWord(record, 90, 70000, 4);
  record[94] = 1;
  record[95] = 1;
  PutWord(record, 96, 80, 2);
  PutWord(record, 98, 25, 2);
  PutWord(record, 100, 3, 2);
  PutWord(record, 102, 4, 2);
  // The number of comment lines, which must agree with the block built below: 5 bytes of "COMNT"
  // and 2 * 64 of text, 133 in all, directly before the record.
  record[104] = 2;
  // iCE colours, nine-dot letters and square pixels, one bit from each of the three flag fields.
  record[105] = 0x01 | 0x04 | 0x10;
  Put(record, 106, "Amiga Topaz 1");
  // Each line is padded to 64 bytes, 13 + 51 and 6 + 58; a wrong count would shift the second
  // line.
  std::string comments = "COMNT" + std::string("first comment") + std::string(51, ' ') +
                         std::string("second") + std::string(58, ' ');
  return "art\x1A" + comments + record;
}

TEST(SauceRecord, EveryFieldIsReadAndTheBytesKept) {
  const std::string file = FullRecordFile();
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  const SauceSplit split = SplitSauce(bytes);
  ASSERT_TRUE(split.record.has_value());
  const SauceRecord& record = *split.record;
  EXPECT_EQ(split.content.size(), 4u) << "the art and its 1Ah end";
  EXPECT_EQ(record.bytes, file.substr(4)) << "the comment block and the record as they stand";
  using Field = std::pair<std::string, std::string>;
  // A list of pairs, not a map, because "comment" comes twice and the order counts. The padding is
  // gone here, though record.bytes keeps it.
  EXPECT_EQ(SauceFields(record), (std::vector<Field>{
                                     {"title", "Harbour lights"},
                                     {"author", "ochre_wyrm"},
                                     {"group", "Kilnborn"},
                                     {"date", "1996-04-12"},
                                     {"file size", "70000 bytes"},
                                     {"data type", "1 (character)"},
                                     {"file type", "1 (ANSi)"},
                                     {"width", "80"},
                                     {"height", "25"},
                                     {"info 3 and 4", "3, 4"},
                                     {"iCE colours", "yes"},
                                     {"letter spacing", "9 dots"},
                                     {"aspect ratio", "square pixels"},
                                     {"font", "Amiga Topaz 1"},
                                     {"comment", "first comment"},
                                     {"comment", "second"},
                                 }));
  EXPECT_TRUE(record.names_another_font());
}

TEST(SauceRecord, FlagsReadAsTheirFields) {
  struct FlagCase {
    std::uint8_t flags;
    bool ice;
    LetterSpacing spacing;
    AspectRatio aspect;
  };
  // Bit 0 is iCE colours, bits 1 and 2 the letter spacing, bits 3 and 4 the aspect ratio. Both
  // bits of a pair set is invalid: 0x06 gives spacing 3, and 0x1F gives 3 in both pairs.
  for (const FlagCase& c : {
           FlagCase{0x00, false, LetterSpacing::kNotGiven, AspectRatio::kNotGiven},
           FlagCase{0x01, true, LetterSpacing::kNotGiven, AspectRatio::kNotGiven},
           FlagCase{0x02, false, LetterSpacing::kEightDots, AspectRatio::kNotGiven},
           FlagCase{0x04, false, LetterSpacing::kNineDots, AspectRatio::kNotGiven},
           FlagCase{0x06, false, LetterSpacing::kInvalid, AspectRatio::kNotGiven},
           FlagCase{0x08, false, LetterSpacing::kNotGiven, AspectRatio::kLegacy},
           FlagCase{0x10, false, LetterSpacing::kNotGiven, AspectRatio::kSquare},
           FlagCase{0x1F, true, LetterSpacing::kInvalid, AspectRatio::kInvalid},
       }) {
    SauceRecord record;
    record.flags = c.flags;
    // The cast prints the flags as a number; a std::uint8_t would print as a character.
    EXPECT_EQ(record.ice_colours(), c.ice) << int(c.flags);
    EXPECT_EQ(record.letter_spacing(), c.spacing) << int(c.flags);
    EXPECT_EQ(record.aspect_ratio(), c.aspect) << int(c.flags);
  }
}

TEST(SauceRecord, OnlyAFontOtherThanIbmVgaIsAnotherFont) {
  // No font name counts as the standard font, and so does a code page after "IBM VGA". "IBM EGA"
  // shows that the maker's name alone is not enough.
  for (const auto& [font, other] :
       std::vector<std::pair<std::string, bool>>{{"", false},
                                                 {"IBM VGA", false},
                                                 {"IBM VGA 437", false},
                                                 {"IBM EGA", true},
                                                 {"Amiga Topaz 1", true}}) {
    SauceRecord record;
    record.font_name = font;
    EXPECT_EQ(record.names_another_font(), other) << font;
  }
}

}  // namespace
}  // namespace vel3::tools
