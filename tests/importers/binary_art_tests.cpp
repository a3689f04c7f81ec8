/*
 * Feeds the XBin and binary text importers with fixtures, altered copies of them and bytes built
 * in place, then checks rows, single cells and refusals. Imported rows hold 80 cells of two bytes,
 * character then attribute, which CellAt picks apart. Art that is too wide or brings its own look
 * ends in a TextArtError unless the WideArt or OwnLook argument allows it, so the same bytes can
 * be tried both ways.
 */
#include "tools/importers/binary_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel3::tools {
namespace {

std::vector<std::uint8_t> Fixture(const std::string& name) {
  return ReadArtFile(std::filesystem::path(VEL3_ANSI_FIXTURES) / name);
}

// Column and row count from 1, as on the screen: column 4 of row 2 is bytes 6 and 7 of rows.at(1).
// A row that is not there throws; the column must be 1 to 80.
std::pair<std::uint8_t, std::uint8_t> CellAt(const std::vector<TextArtRow>& rows, int column,
                                             int row) {
  const TextArtRow& cells = rows.at(static_cast<std::size_t>(row - 1));
  return {cells[(column - 1) * 2], cells[(column - 1) * 2 + 1]};
}

struct XBinCase {
  const char* fixture;
  OwnLook own;
  // Also the row in which the last cell is looked up.
  std::size_t rows;
  // Cell (1, 1) and the last cell of the last row.
  std::pair<std::uint8_t, std::uint8_t> first;
  std::pair<std::uint8_t, std::uint8_t> last;
  std::vector<std::string> approximated;
};

TEST(XBinImport, DefaultLooksImportAndOwnOnesAreApproximatedWhenAllowed) {
  // The second byte of a cell is its attribute, background in the high half and foreground in the
  // low: 0x1E is yellow (14) on blue (1), 0x76 brown (6) on light grey (7).
  for (const XBinCase& c : {
           XBinCase{"default.xb", OwnLook::kRefuse, 2, {'X', 0x1E}, {' ', 0x07}, {}},
           XBinCase{
               "standard_palette_compressed.xb", OwnLook::kRefuse, 2, {'=', 0x1F}, {' ', 0x07}, {}},
           // Orange is nearest brown; light pink nearest white, whose dark
           // partner light grey is the background while blinking is on.
           XBinCase{"custom_palette.xb",
                    OwnLook::kApproximate,
                    1,
                    {'o', 0x76},
                    {' ', 0x07},
                    {"its own palette"}},
           XBinCase{"custom_font.xb",
                    OwnLook::kApproximate,
                    1,
                    {'o', 0x0F},
                    {' ', 0x07},
                    {"its own font"}},
       }) {
    const ImportedArt art = ImportXBin(Fixture(c.fixture), c.fixture, WideArt::kRefuse, c.own);
    // An ASSERT, since the cells read below need these rows; a failure ends the test with the
    // later cases untried.
    ASSERT_EQ(art.rows.size(), c.rows) << c.fixture;
    EXPECT_EQ(CellAt(art.rows, 1, 1), c.first) << c.fixture;
    EXPECT_EQ(CellAt(art.rows, 80, static_cast<int>(c.rows)), c.last) << c.fixture;
    EXPECT_EQ(art.approximated, c.approximated) << c.fixture;
  }
  // A cell inside the second row shows that unpacking keeps its place, which the corner cells
  // alone would not.
  const ImportedArt compressed = ImportXBin(Fixture("standard_palette_compressed.xb"), "c.xb",
                                            WideArt::kRefuse, OwnLook::kRefuse);
  EXPECT_EQ(CellAt(compressed.rows, 4, 2), (std::pair<std::uint8_t, std::uint8_t>{'d', 0x0A}));
}

TEST(XBinImport, RefusalsSayWhyAndWhatAllowsIt) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message_part;
  };
  std::vector<std::uint8_t> wide = Fixture("default.xb");
  // Byte 5 is the low byte of the header's width. The cell data stays as it was, so the width has
  // to be refused before the data is found too short for it.
  wide[5] = 132;
  std::vector<std::uint8_t> cut = Fixture("default.xb");
  // The header still promises 2 rows, which the shortened data no longer fills.
  cut.resize(cut.size() - 10);
  for (const Case& c : {
           Case{"own palette", Fixture("custom_palette.xb"),
                "a palette of its own, which the reader cannot show: approximate = true"},
           Case{"own font", Fixture("custom_font.xb"),
                "a font of its own, which the reader cannot show: approximate = true"},
           Case{"no header", {'A', 'N', 'S', 'I'}, "does not begin with an XBin header"},
           Case{"wide", wide, "it is 132 columns wide; the reader shows 80: crop = true"},
           Case{"cut short", cut, "it ends before its 2 rows do"},
       }) {
    try {
      ImportXBin(c.bytes, "art.xb", WideArt::kRefuse, OwnLook::kRefuse);
      ADD_FAILURE() << c.name << " imported";
    } catch (const TextArtError& error) {
      EXPECT_EQ(error.file(), "art.xb") << c.name;
      EXPECT_NE(error.message().find(c.message_part), std::string::npos)
          << c.name << ": " << error.message();
    }
  }
}

TEST(BinaryTextImport, RowsOfOneHundredSixtyBytesImportAsTheyAre) {
  std::vector<std::uint8_t> bytes(2 * 160);
  // The values wrap at 256, so the two rows differ: the first begins with 0, the second with 160 *
  // 7 = 1120, which is 96. A row taken from the wrong place would show.
  for (std::size_t at = 0; at < bytes.size(); ++at)
    bytes[at] = static_cast<std::uint8_t>(at * 7);
  const ImportedArt art = ImportBinaryText(bytes, "plain.bin", WideArt::kRefuse);
  ASSERT_EQ(art.rows.size(), 2u);
  EXPECT_TRUE(std::equal(art.rows[1].begin(), art.rows[1].end(), bytes.begin() + 160));

  // 321 bytes are two rows and one byte over; the odd byte is refused, neither dropped nor filled
  // up to a row.
  std::vector<std::uint8_t> partial = bytes;
  partial.push_back('x');
  EXPECT_THROW(ImportBinaryText(partial, "partial.bin", WideArt::kRefuse), TextArtError);

  // A SAUCE record of binary text 160 columns wide (file type: half the width).
  std::vector<std::uint8_t> wide(160 * 2, 'w');
  wide.push_back(0x1A);
  std::string record = "SAUCE00";
  record.resize(128, ' ');
  // Data type 5 is binary text, whose file type 80 stands for 160 columns. Bit 0 of the flags at
  // 105 asks for iCE colours, seen below as bright_backgrounds.
  record[94] = 5;
  record[95] = 80;
  record[105] = 1;
  wide.insert(wide.end(), record.begin(), record.end());
  EXPECT_THROW(ImportBinaryText(wide, "wide.bin", WideArt::kRefuse), TextArtError);
  const ImportedArt cropped = ImportBinaryText(wide, "wide.bin", WideArt::kCrop);
  // At 160 columns a row takes 320 bytes, so the art is one row; read as 80 columns it would be
  // two.
  EXPECT_EQ(cropped.rows.size(), 1u);
  EXPECT_EQ(cropped.width_columns, 160);
  EXPECT_TRUE(cropped.bright_backgrounds);
}

// The importers read at most 4096 rows, binary text as much as the others.
TEST(BinaryTextImport, RowsPastTheMostReadAreRefused) {
  const std::vector<std::uint8_t> most(160 * static_cast<std::size_t>(kMostArtRows), 'm');
  // Exactly the limit still imports. The number is written out so that a change of kMostArtRows
  // fails here.
  EXPECT_EQ(ImportBinaryText(most, "most.bin", WideArt::kRefuse).rows.size(), 4096u);
  std::vector<std::uint8_t> more = most;
  more.resize(most.size() + 160, 'm');
  try {
    ImportBinaryText(more, "more.bin", WideArt::kRefuse);
    ADD_FAILURE() << "4097 rows imported";
  } catch (const TextArtError& error) {
    EXPECT_EQ(error.message(), "its 4097 rows are more than the 4096 read");
    EXPECT_EQ(error.line(), 0);
  }
}

}  // namespace
}  // namespace vel3::tools
