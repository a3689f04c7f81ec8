/*
 * Reads XBin and raw binary text, both stored as pairs of character and attribute bytes, into rows
 * of 80 cells. Both importers split off the SAUCE record first, settle and check the width, make
 * sure the cells are complete and only then call RowsOf, which does no checks of its own. XBin may
 * also carry a palette, a font and compressed cells, so its blocks are walked in file order with a
 * running offset. Anything that cannot be read or is refused leaves through Fail.
 */
#include "tools/importers/binary_art.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "machine/adapter_font.h"
#include "machine/colour_matching/nearest_colour.h"
#include "machine/text_colours.h"
#include "tools/importers/sauce.h"

namespace vel3::tools {
namespace {

constexpr std::string_view kXBinId = "XBIN\x1A";
// Five bytes of identifier, two each of width and height, one of glyph lines and one of flags.
constexpr std::size_t kXBinHeaderBytes = 11;
// Sixteen colours of three bytes each: red, green, blue.
constexpr std::size_t kPaletteBytes = 48;
constexpr std::uint8_t kHasPalette = 0x01;
constexpr std::uint8_t kHasFont = 0x02;
constexpr std::uint8_t kCompressed = 0x04;
constexpr std::uint8_t kNonBlink = 0x08;
constexpr std::uint8_t kFiveHundredTwelve = 0x10;
// Bit 3 of a colour number, which tells a bright colour from its dark partner: 1 is blue, 9 bright
// blue. It has the value of kNonBlink but applies to colours, not header flags.
constexpr std::uint8_t kBright = 0x08;
constexpr std::uint8_t kSauceBinaryText = 5;

// The adapter's palette in six-bit DAC values, as XBin stores palettes.
constexpr std::uint8_t SixBit(std::uint8_t eight_bit) {
  // Drops the two low bits, so AAh becomes 2Ah and FFh becomes 3Fh.
  return static_cast<std::uint8_t>(eight_bit >> 2);
}

// These formats have no text lines, so the error carries 0 for line and column.
[[noreturn]] void Fail(const std::string& name, const std::string& message) {
  throw TextArtError(name, 0, 0, message);
}

// Cells of `width` columns, `height` rows, cropped or padded to 80 columns.
std::vector<TextArtRow> RowsOf(std::span<const std::uint8_t> cells, int width, int height) {
  // Rows start out blank, so art narrower than 80 columns is padded on the right. The caller must
  // supply at least width * height * 2 bytes.
  std::vector<TextArtRow> rows(static_cast<std::size_t>(height), kBlankRow);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < std::min(width, kRowCells); ++column) {
      // Counts with the full width even when cropping, so the columns past 80 are stepped over: at
      // width 160, row 1 begins at byte 320.
      const std::size_t from = (static_cast<std::size_t>(row) * width + column) * 2;
      rows[row][column * 2] = cells[from];
      rows[row][column * 2 + 1] = cells[from + 1];
    }
  }
  return rows;
}

// Called before any size is computed from the width, which keeps the later products small and
// rules out a row of zero bytes.
void CheckWidth(int width, WideArt wide, const std::string& name) {
  if (width < 1 || width > kMostArtColumns)
    Fail(name, "its header gives a width of " + std::to_string(width) + " columns");
  if (width > kRowCells && wide == WideArt::kRefuse) {
    Fail(name, "it is " + std::to_string(width) +
                   " columns wide; the reader shows 80: crop = true in the manifest keeps the "
                   "left 80");
  }
}

// The cells of the run-length compression: each run a byte of kind (bits
// 6-7) and length less one (bits 0-5), then the bytes that kind repeats.
std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data, std::size_t cell_count,
                                     const std::string& name) {
  std::vector<std::uint8_t> cells;
  cells.reserve(cell_count * 2);
  std::size_t at = 0;
  // Each read goes through here, so data that ends early raises an error instead of being read
  // past its end.
  auto next = [&]() {
    if (at >= data.size())
      Fail(name, "its compressed cells end before the picture does");
    return data[at++];
  };
  while (cells.size() < cell_count * 2) {
    const std::uint8_t run = next();
    // The length is stored less one, giving runs of 1 to 64 cells. C4h has kind 3 and length 5:
    // the two bytes after it, character and attribute, make five equal cells.
    const int length = (run & 0x3F) + 1;
    const int kind = run >> 6;
    // Kind 1 repeats the character, kind 2 the attribute, kind 3 both and kind 0 neither. A
    // repeated byte is read once, ahead of the cells, and for kind 3 the character comes first.
    const std::uint8_t character = kind == 1 || kind == 3 ? next() : 0;
    const std::uint8_t attribute = kind >= 2 ? next() : 0;
    // The second test cuts a run that goes past the picture, so the result is exactly cell_count
    // cells.
    for (int cell = 0; cell < length && cells.size() < cell_count * 2; ++cell) {
      // What the run does not repeat is read for each cell, character before attribute; swapping
      // these two pushes would mix up kind 0 pairs.
      cells.push_back(kind == 1 || kind == 3 ? character : next());
      cells.push_back(kind >= 2 ? attribute : next());
    }
  }
  return cells;
}

// Compares in six-bit values, as the file stores them, so no rounding can make the standard
// palette look like another.
bool IsStandardPalette(std::span<const std::uint8_t> palette) {
  for (std::size_t index = 0; index < machine::kDefaultTextColours.size(); ++index) {
    const machine::Rgb& colour = machine::kDefaultTextColours[index];
    if (palette[index * 3] != SixBit(colour.red) ||
        palette[index * 3 + 1] != SixBit(colour.green) ||
        palette[index * 3 + 2] != SixBit(colour.blue)) {
      return false;
    }
  }
  return true;
}

// Each colour of the file's palette as the nearest standard text colour.
std::array<std::uint8_t, 16> NearestColours(std::span<const std::uint8_t> palette) {
  std::array<std::uint8_t, 16> nearest{};
  for (std::size_t index = 0; index < nearest.size(); ++index) {
    auto eight_bit = [&](std::size_t at) {
      // Widens six bits to eight by repeating the top two at the bottom, so 3Fh becomes FFh and
      // 2Ah becomes AAh; a plain shift would leave white at FCh.
      const std::uint8_t six = palette[at] & 0x3F;
      return static_cast<std::uint8_t>(six << 2 | six >> 4);
    };
    nearest[index] = machine::NearestTextColour(
        {eight_bit(index * 3), eight_bit(index * 3 + 1), eight_bit(index * 3 + 2)});
  }
  return nearest;
}

// Attributes in the standard colours. With blinking on, the background has
// three bits and bit 7 blinks; a background nearest a bright colour takes its
// dark partner then.
void MapColours(std::vector<TextArtRow>& rows, const std::array<std::uint8_t, 16>& nearest,
                bool ice_colours) {
  for (TextArtRow& row : rows) {
    // Attributes are the odd bytes; the characters between them stay as they are.
    for (std::size_t at = 1; at < row.size(); at += 2) {
      const std::uint8_t attribute = row[at];
      const std::uint8_t foreground = nearest[attribute & 0x0F];
      std::uint8_t background;
      if (ice_colours) {
        background = nearest[attribute >> 4];
      } else {
        // If colour 1 is nearest to 9, attribute 1Eh gets background 9 & ~8 = 1. Without the mask,
        // the bright bit would land in bit 7 and make a steady cell blink. The file's own bit 7 is
        // put back afterwards.
        background = static_cast<std::uint8_t>((nearest[(attribute >> 4) & 0x07] & ~kBright) |
                                               (attribute & 0x80 ? kBright : 0));
      }
      row[at] = static_cast<std::uint8_t>(background << 4 | foreground);
    }
  }
}

// The height is tested first because the comparison reads 4096 bytes, which a font of fewer lines
// does not have.
bool IsStandardFont(std::span<const std::uint8_t> font, int glyph_bytes) {
  return glyph_bytes == 16 &&
         std::equal(font.begin(), font.begin() + 256 * 16, machine::kAdapterFont.begin());
}

}  // namespace

ImportedArt ImportXBin(std::span<const std::uint8_t> bytes, const std::string& name, WideArt wide,
                       OwnLook own) {
  SauceSplit split = SplitSauce(bytes);
  const std::span<const std::uint8_t> data = split.content;
  // The size is tested first, so the identifier and the header fields below can be read without
  // further checks.
  if (data.size() < kXBinHeaderBytes ||
      std::string_view(reinterpret_cast<const char*>(data.data()), kXBinId.size()) != kXBinId) {
    Fail(name, "it does not begin with an XBin header (\"XBIN\", 1Ah)");
  }
  // Both sizes are stored low byte first: A0h 00h is 160 columns.
  const int width = data[5] | data[6] << 8;
  const int height = data[7] | data[8] << 8;
  const int glyph_bytes = data[9];
  const std::uint8_t flags = data[10];
  CheckWidth(width, wide, name);
  if (height < 1 || height > kMostArtRows)
    Fail(name, "its header gives a height of " + std::to_string(height) + " rows");

  ImportedArt art;
  art.width_columns = width;
  art.bright_backgrounds = (flags & kNonBlink) != 0;
  std::size_t at = kXBinHeaderBytes;
  // Stays empty for a standard palette, and the attributes are then kept as the file has them.
  std::optional<std::array<std::uint8_t, 16>> nearest;
  if (flags & kHasPalette) {
    if (data.size() < at + kPaletteBytes)
      Fail(name, "it ends inside its palette");
    const std::span<const std::uint8_t> palette = data.subspan(at, kPaletteBytes);
    if (!IsStandardPalette(palette)) {
      if (own == OwnLook::kRefuse) {
        Fail(name,
             "it has a palette of its own, which the reader cannot show: approximate = true "
             "in the manifest draws it in the nearest standard colours");
      }
      nearest = NearestColours(palette);
      art.approximated.push_back("its own palette");
    }
    // The palette is stepped over whether it was used or not, since the font or the cells follow
    // it.
    at += kPaletteBytes;
  }
  if (flags & kHasFont) {
    const int glyphs = flags & kFiveHundredTwelve ? 512 : 256;
    // The glyph height matters only when a font follows, so it is not checked otherwise.
    if (glyph_bytes < 1 || glyph_bytes > 32)
      Fail(name, "its header gives glyphs of " + std::to_string(glyph_bytes) + " lines");
    const std::size_t font_bytes = static_cast<std::size_t>(glyphs) * glyph_bytes;
    if (data.size() < at + font_bytes)
      Fail(name, "it ends inside its font");
    // A font of 512 characters counts as the file's own without being compared, as the standard
    // one has 256.
    if (glyphs == 512 || !IsStandardFont(data.subspan(at, font_bytes), glyph_bytes)) {
      if (own == OwnLook::kRefuse) {
        Fail(name, "it has a font of its own" +
                       std::string(glyphs == 512 ? " of 512 characters" : "") +
                       ", which the reader cannot show: approximate = true in the manifest "
                       "draws it in the standard glyphs");
      }
      art.approximated.push_back("its own font");
    }
    at += font_bytes;
  }
  // The checks above limit this to 1024 * 4096 cells, about 8 MB at two bytes each.
  const std::size_t cell_count = static_cast<std::size_t>(width) * height;
  // The offset cannot lie past the end here, because each block was checked before it was stepped
  // over.
  const std::span<const std::uint8_t> image = data.subspan(at);
  std::vector<std::uint8_t> cells;
  if (flags & kCompressed) {
    cells = Decompress(image, cell_count, name);
  } else {
    // Bytes left over after the last row are ignored; only a shortage is an error.
    if (image.size() < cell_count * 2)
      Fail(name, "it ends before its " + std::to_string(height) + " rows do");
    cells.assign(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cell_count * 2));
  }
  art.rows = RowsOf(cells, width, height);
  if (nearest)
    MapColours(art.rows, *nearest, art.bright_backgrounds);
  art.sauce = std::move(split.record);
  return art;
}

ImportedArt ImportBinaryText(std::span<const std::uint8_t> bytes, const std::string& name,
                             WideArt wide) {
  SauceSplit split = SplitSauce(bytes);
  std::span<const std::uint8_t> cells = split.content;
  // A 1Ah ends the cells when a SAUCE record follows them.
  if (split.record && !cells.empty() && cells.back() == 0x1A && cells.size() % 2 == 1)
    cells = cells.first(cells.size() - 1);
  ImportedArt art;
  // For binary text, SAUCE keeps half the width in the file type: 80 means 160 columns. Without
  // that, the width stays 80.
  if (split.record && split.record->data_type == kSauceBinaryText && split.record->file_type > 0)
    art.width_columns = split.record->file_type * 2;
  CheckWidth(art.width_columns, wide, name);
  const std::size_t row_bytes = static_cast<std::size_t>(art.width_columns) * 2;
  // A partial last row usually means a wrong width, so it is refused rather than padded. Empty
  // content passes and gives no rows.
  if (cells.size() % row_bytes != 0) {
    Fail(name, "its " + std::to_string(cells.size()) + " bytes are not a whole number of " +
                   std::to_string(row_bytes) + "-byte rows");
  }
  const std::size_t rows = cells.size() / row_bytes;
  if (rows > static_cast<std::size_t>(kMostArtRows)) {
    Fail(name, "its " + std::to_string(rows) + " rows are more than the " +
                   std::to_string(kMostArtRows) + " read");
  }
  art.rows = RowsOf(cells, art.width_columns, static_cast<int>(rows));
  // Raw cells have no flags of their own, so only the SAUCE record can say that bit 7 means a
  // bright background.
  art.bright_backgrounds = split.record && split.record->ice_colours();
  art.sauce = std::move(split.record);
  return art;
}

}  // namespace vel3::tools
