/*
 * Builds a TrueType font in memory from 8x16 bitmap characters. DotLit reads the dots of a code,
 * Rectangles merges them into blocks and GlyphOf turns the blocks into an outline; TrueTypeFont
 * then packs the outlines and the other tables behind a directory. The tables are written through
 * Bytes, high byte first as the format demands. The order matters: maxp needs the largest
 * outline's counts, OS/2 needs the character range that CharacterMap finds, and the checksum of
 * the whole font can only be taken once all tables are in place.
 */
#include "tools/pack/web_font.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "machine/cp437.h"

namespace vel3::tools {
namespace {

constexpr int kDotUnits = 64;
constexpr int kCellDots = 9;
constexpr int kGlyphLines = 16;
// Lines 0-11 stand above the baseline, 12-15 below it.
constexpr int kLinesAboveBaseline = 12;
// 16 * 64 = 1024 units to the em, so at a font size of 16 pixels one dot is exactly one pixel.
constexpr int kUnitsPerEm = kGlyphLines * kDotUnits;
constexpr int kAscender = kLinesAboveBaseline * kDotUnits;
// 768 - 1024 = -256: y grows upwards from the baseline, so what lies below it is negative.
constexpr int kDescender = kAscender - kUnitsPerEm;
constexpr int kAdvance = kCellDots * kDotUnits;
// Glyph 0 is the empty .notdef; code c is glyph c + 1.
constexpr int kGlyphCount = 257;
constexpr std::uint8_t kFirstLineGraphic = 0xC0;
constexpr std::uint8_t kLastLineGraphic = 0xDF;

class Bytes {
 public:
  // Keeps the low eight bits only, so negative numbers come out in two's complement: u16(-256)
  // writes FF 00.
  void u8(int value) { bytes_ += static_cast<char>(value & 0xFF); }
  void u16(int value) {
    u8(value >> 8);
    u8(value);
  }
  void u32(std::uint32_t value) {
    u16(static_cast<int>(value >> 16));
    u16(static_cast<int>(value & 0xFFFF));
  }
  void zeros(std::size_t count) { bytes_.append(count, '\0'); }
  // Tables and glyph records start at multiples of four; the filler has to be zero so that it
  // leaves checksums unchanged.
  void pad4() {
    while (bytes_.size() % 4 != 0)
      u8(0);
  }
  std::string& str() { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// Half-open ranges, so right - left is the width and a single dot at column 3 is [3, 4).
struct Rectangle {
  // In dots: columns [left, right), lines [top, bottom).
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Columns 0 to 7 come from bits 7 to 0. Column 8 has no bit of its own: for line-drawing codes it
// copies bit 0, so a horizontal line reaches the next cell, and for the others it stays dark.
bool DotLit(std::span<const std::uint8_t, 256 * 16> glyphs, int code, int line, int column) {
  const std::uint8_t bits = glyphs[static_cast<std::size_t>(code * kGlyphLines + line)];
  if (column == 8) {
    const bool repeats = code >= kFirstLineGraphic && code <= kLastLineGraphic;
    return repeats && (bits & 0x01) != 0;
  }
  return (bits & (0x80 >> column)) != 0;
}

// The lit dots as rectangles: runs of a line, each continued down through the
// lines below that have a run of the same extent.
std::vector<Rectangle> Rectangles(std::span<const std::uint8_t, 256 * 16> glyphs, int code) {
  std::vector<Rectangle> rectangles;
  // Rectangles that reach down to the line above, keyed by their left and right columns. The
  // values are indices, which stay valid when the vector grows.
  std::map<std::pair<int, int>, std::size_t> open;
  for (int line = 0; line < kGlyphLines; ++line) {
    std::map<std::pair<int, int>, std::size_t> continued;
    int column = 0;
    while (column < kCellDots) {
      if (!DotLit(glyphs, code, line, column)) {
        ++column;
        continue;
      }
      const int left = column;
      while (column < kCellDots && DotLit(glyphs, code, line, column))
        ++column;
      const std::pair<int, int> extent{left, column};
      if (const auto found = open.find(extent); found != open.end()) {
        rectangles[found->second].bottom = line + 1;
        continued[extent] = found->second;
      } else {
        continued[extent] = rectangles.size();
        rectangles.push_back({left, column, line, line + 1});
      }
    }
    // Extents not seen on this line drop out here, so a run that returns after a gap starts a new
    // rectangle.
    open = std::move(continued);
  }
  return rectangles;
}

struct Glyph {
  std::string data;
  int x_min = 0;
  int points = 0;
  int contours = 0;
};

int FontY(int line) {
  return kAscender - line * kDotUnits;
}

// A simple glyph of one clockwise contour per rectangle, every point on the
// curve and given in full 16-bit steps.
Glyph GlyphOf(const std::vector<Rectangle>& rectangles) {
  Glyph glyph;
  // A blank character has no data at all; its two equal offsets in loca tell the reader that there
  // is no outline.
  if (rectangles.empty())
    return glyph;
  // The limits start at the opposite ends of the cell, so the first rectangle replaces them.
  int x_min = kAdvance, x_max = 0, y_min = kAscender, y_max = kDescender;
  std::vector<std::pair<int, int>> points;
  for (const Rectangle& r : rectangles) {
    const int left = r.left * kDotUnits, right = r.right * kDotUnits;
    const int top = FontY(r.top), bottom = FontY(r.bottom);
    points.insert(points.end(), {{left, bottom}, {left, top}, {right, top}, {right, bottom}});
    x_min = std::min(x_min, left);
    x_max = std::max(x_max, right);
    y_min = std::min(y_min, bottom);
    y_max = std::max(y_max, top);
  }
  Bytes bytes;
  bytes.u16(static_cast<int>(rectangles.size()));
  bytes.u16(x_min);
  bytes.u16(y_min);
  bytes.u16(x_max);
  bytes.u16(y_max);
  // Each contour is given by the index of its last point: 3, 7, 11 and so on, four points apiece.
  for (std::size_t contour = 0; contour < rectangles.size(); ++contour)
    bytes.u16(static_cast<int>(contour * 4 + 3));
  bytes.u16(0);  // no instructions
  for (std::size_t point = 0; point < points.size(); ++point)
    bytes.u8(0x01);  // on the curve
  // Coordinates are stored as differences from the point before, starting at 0 and running on
  // across contours. The x values all come before the y values.
  int previous = 0;
  for (const auto& [x, y] : points) {
    bytes.u16(x - previous);
    previous = x;
  }
  previous = 0;
  for (const auto& [x, y] : points) {
    bytes.u16(y - previous);
    previous = y;
  }
  bytes.pad4();
  glyph.data = std::move(bytes.str());
  glyph.x_min = x_min;
  glyph.points = static_cast<int>(points.size());
  glyph.contours = static_cast<int>(rectangles.size());
  return glyph;
}

// Format 4: runs of consecutive characters on consecutive glyphs.
std::string CharacterMap(std::uint16_t& first, std::uint16_t& last) {
  std::vector<std::pair<int, int>> mapped;
  for (int code = 0; code < 256; ++code) {
    mapped.emplace_back(static_cast<int>(machine::Cp437ToUnicode(static_cast<std::uint8_t>(code))),
                        code + 1);
  }
  // The format wants segments in ascending order of character, and merging below relies on
  // neighbours being adjacent.
  std::sort(mapped.begin(), mapped.end());
  first = static_cast<std::uint16_t>(mapped.front().first);
  last = static_cast<std::uint16_t>(mapped.back().first);
  struct Segment {
    int start, end, delta;
  };
  std::vector<Segment> segments;
  // A segment grows only while character and glyph advance together: 'A' (41h) is glyph 42h and
  // 'B' glyph 43h, both with delta 1. A gap or another delta opens a new segment.
  for (const auto& [character, glyph] : mapped) {
    if (!segments.empty() && segments.back().end + 1 == character &&
        segments.back().delta == glyph - character) {
      segments.back().end = character;
    } else {
      segments.push_back({character, character, glyph - character});
    }
  }
  // The format requires a closing segment at FFFFh. Its delta of 1 wraps to glyph 0, the .notdef.
  // The last character was taken earlier, so it does not count this one.
  segments.push_back({0xFFFF, 0xFFFF, 1});
  const int count = static_cast<int>(segments.size());
  // Finds the largest power of two not above the count, for the binary search fields. With 100
  // segments these are 64 and 6, giving a search range of 128 and a remainder of 72.
  int power = 1, log2 = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log2;
  }
  Bytes table;
  table.u16(4);
  // 14 bytes of header, 2 of padding after the end codes, and four 16-bit values per segment.
  table.u16(16 + 8 * count);
  table.u16(0);
  table.u16(2 * count);
  table.u16(2 * power);
  table.u16(log2);
  table.u16(2 * count - 2 * power);
  for (const Segment& segment : segments)
    table.u16(segment.end);
  table.u16(0);
  for (const Segment& segment : segments)
    table.u16(segment.start);
  for (const Segment& segment : segments)
    table.u16(segment.delta & 0xFFFF);
  // A range offset of 0 means that the glyph is the character plus the delta, with no glyph array.
  for (int segment = 0; segment < count; ++segment)
    table.u16(0);

  Bytes cmap;
  cmap.u16(0);
  cmap.u16(1);
  cmap.u16(3);  // Windows
  cmap.u16(1);  // Unicode BMP
  // The subtable follows the 4-byte header and one 8-byte record.
  cmap.u32(12);
  cmap.str() += table.str();
  return cmap.str();
}

std::string Names(std::string_view copyright) {
  const std::string family(kWebFontFamily);
  const std::array<std::pair<int, std::string>, 7> names{{
      {0, std::string(copyright)},
      {1, family},
      {2, "Regular"},
      {3, family + " Regular"},
      {4, family},
      {5, "Version 1.0"},
      {6, "vel3VGA"},
  }};
  Bytes records;
  Bytes strings;
  // Records must be sorted by name id, so new names go in by number. Length and offset count bytes
  // of 16-bit text, two per character.
  for (const auto& [id, text] : names) {
    records.u16(3);
    records.u16(1);
    records.u16(0x0409);
    records.u16(id);
    records.u16(static_cast<int>(2 * text.size()));
    records.u16(static_cast<int>(strings.size()));
    for (const char c : text)
      strings.u16(static_cast<unsigned char>(c));  // the texts are ASCII
  }
  Bytes table;
  table.u16(0);
  table.u16(static_cast<int>(names.size()));
  table.u16(6 + static_cast<int>(records.size()));
  table.str() += records.str() + strings.str();
  return table.str();
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. Missing bytes at the end
// count as zero, so the sum equals that of the padded table.
std::uint32_t Checksum(std::string_view table) {
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < table.size(); at += 4) {
    std::uint32_t word = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
      word <<= 8;
      if (at + byte < table.size())
        word |= static_cast<unsigned char>(table[at + byte]);
    }
    sum += word;
  }
  return sum;
}

}  // namespace

std::string TrueTypeFont(std::span<const std::uint8_t, 256 * 16> glyphs,
                         std::string_view copyright) {
  std::vector<Glyph> outlines(1);  // .notdef
  for (int code = 0; code < 256; ++code)
    outlines.push_back(GlyphOf(Rectangles(glyphs, code)));

  Bytes glyf, loca, hmtx;
  int most_points = 0, most_contours = 0;
  for (const Glyph& glyph : outlines) {
    // Taken before the data is appended, so it is where this glyph starts.
    loca.u32(static_cast<std::uint32_t>(glyf.size()));
    glyf.str() += glyph.data;
    hmtx.u16(kAdvance);
    hmtx.u16(glyph.x_min);
    most_points = std::max(most_points, glyph.points);
    most_contours = std::max(most_contours, glyph.contours);
  }
  // One offset more than there are glyphs, since a glyph's length is the next offset minus its
  // own.
  loca.u32(static_cast<std::uint32_t>(glyf.size()));

  Bytes head;
  head.u32(0x00010000);
  head.u32(0x00010000);
  head.u32(0);  // checksum adjustment, set at the end
  head.u32(0x5F0F3CF5);
  head.u16(0x000B);  // baseline and left side bearing at 0, whole pixels
  head.u16(kUnitsPerEm);
  head.zeros(16);  // created, modified
  head.u16(0);
  head.u16(kDescender);
  head.u16(kAdvance);
  head.u16(kAscender);
  head.u16(0);
  head.u16(8);
  head.u16(2);
  head.u16(1);  // long offsets in loca
  head.u16(0);

  Bytes hhea;
  hhea.u32(0x00010000);
  hhea.u16(kAscender);
  hhea.u16(kDescender);
  // No line gap: 768 above and 256 below make exactly one cell, so box lines of adjacent rows
  // meet.
  hhea.u16(0);
  hhea.u16(kAdvance);
  hhea.u16(0);
  hhea.u16(0);
  hhea.u16(kAdvance);
  hhea.u16(1);
  hhea.u16(0);
  hhea.u16(0);
  hhea.zeros(8);
  hhea.u16(0);
  // As many metrics as glyphs, matching the pairs written to hmtx.
  hhea.u16(kGlyphCount);

  Bytes maxp;
  maxp.u32(0x00010000);
  maxp.u16(kGlyphCount);
  maxp.u16(most_points);
  maxp.u16(most_contours);
  maxp.u16(0);
  maxp.u16(0);
  maxp.u16(2);  // zones
  maxp.zeros(16);

  std::uint16_t first_character = 0, last_character = 0;
  const std::string cmap = CharacterMap(first_character, last_character);

  Bytes os2;
  os2.u16(4);
  os2.u16(kAdvance);
  os2.u16(400);  // regular weight
  os2.u16(5);    // normal width
  os2.u16(0);    // installable
  for (const int value : {512, 512, 0, 128, 512, 512, 0, 448})
    os2.u16(value);  // subscript and superscript sizes and offsets
  os2.u16(kDotUnits);
  os2.u16(5 * kDotUnits);
  os2.u16(0);
  // PANOSE: a text face, monospaced.
  for (const int value : {2, 0, 0, 9, 0, 0, 0, 0, 0, 0})
    os2.u8(value);
  os2.u32(1);  // Basic Latin
  os2.zeros(12);
  os2.str() += "VEL3";
  os2.u16(0x0040);  // regular
  os2.u16(first_character);
  os2.u16(last_character);
  os2.u16(kAscender);
  os2.u16(kDescender);
  os2.u16(0);
  os2.u16(kAscender);
  // This field counts downwards as a positive number, unlike the signed descender above: 256.
  os2.u16(-kDescender);
  os2.u32(1);         // Latin 1
  os2.u32(1u << 31);  // code page 437
  os2.u16(7 * kDotUnits);
  os2.u16(10 * kDotUnits);
  os2.u16(0);
  os2.u16(' ');
  os2.u16(1);

  Bytes post;
  // Version 3 carries no glyph names.
  post.u32(0x00030000);
  post.u32(0);
  post.u16(-2 * kDotUnits);
  post.u16(kDotUnits);
  post.u32(1);  // fixed pitch
  post.zeros(16);

  // In the order of their tags, as the table directory lists them.
  const std::array<std::pair<std::string_view, std::string>, 10> tables{{
      {"OS/2", os2.str()},
      {"cmap", cmap},
      {"glyf", glyf.str()},
      {"head", head.str()},
      {"hhea", hhea.str()},
      {"hmtx", hmtx.str()},
      {"loca", loca.str()},
      {"maxp", maxp.str()},
      {"name", Names(copyright)},
      {"post", post.str()},
  }};
  Bytes font;
  font.u32(0x00010000);
  font.u16(static_cast<int>(tables.size()));
  font.u16(8 * 16);  // search range: 16 * the largest power of 2 <= 10
  font.u16(3);
  font.u16(16 * static_cast<int>(tables.size()) - 8 * 16);
  // The first table follows the 12-byte header and ten 16-byte directory entries, at 172.
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t head_offset = 0;
  for (const auto& [tag, table] : tables) {
    font.str() += tag;
    font.u32(Checksum(table));
    font.u32(static_cast<std::uint32_t>(offset));
    font.u32(static_cast<std::uint32_t>(table.size()));
    if (tag == "head")
      head_offset = offset;
    // Rounds up to a multiple of four, in step with pad4 below; the directory keeps the unpadded
    // length.
    offset += (table.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, table] : tables) {
    font.str() += table;
    font.pad4();
  }
  // Summed while the adjustment in head is still 0, as the format prescribes. The field lies 8
  // bytes into head and is filled in high byte first.
  const std::uint32_t adjustment = 0xB1B0AFBA - Checksum(font.str());
  std::string& bytes = font.str();
  for (int byte = 0; byte < 4; ++byte)
    bytes[head_offset + 8 + static_cast<std::size_t>(byte)] =
        static_cast<char>((adjustment >> (24 - 8 * byte)) & 0xFF);
  return bytes;
}

}  // namespace vel3::tools
