// PNG encoding: a picture of few colours is a palette image of as few bits a
// pixel as they need, one of more is RGB (RGBA when not opaque), and every
// kind decodes to the pixels it was given; an animated one holds its frames
// in one palette, the first also its still picture.

#include "output/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vel3::output {
namespace {

struct Case {
  const char* name;
  int colours;
  bool one_translucent_pixel;
  int colour_type;
  int bit_depth;
};

// An odd width, so that packed rows end inside a byte.
constexpr int kWidth = 37;
constexpr int kHeight = 16;

// Pixels cycling through `colours` distinct colours, every one of them met;
// the rows come in pairs, so that some repeat the row above and some do not.
std::vector<std::uint8_t> Picture(int colours, bool one_translucent_pixel) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int colour = (x + (y / 2) * kWidth) % colours;
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>(colour >> 8),
                   static_cast<std::uint8_t>(255 - (colour & 0xFF)), 0xFF});
    }
  }
  if (colours > kWidth * kHeight / 2)
    ADD_FAILURE() << "the picture is too small to hold " << colours << " colours";
  if (one_translucent_pixel)
    rgba[4 * 5 + 3] = 0x80;
  return rgba;
}

std::vector<std::uint8_t> Decoded(const std::vector<std::uint8_t>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> pixels;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
    ADD_FAILURE() << "libpng cannot read it: " << image.message;
    return pixels;
  }
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
    ADD_FAILURE() << "libpng cannot decode it: " << image.message;
  return pixels;
}

class PngKinds : public ::testing::TestWithParam<Case> {};

TEST_P(PngKinds, TheKindFitsTheColoursAndThePixelsComeBack) {
  const Case& c = GetParam();
  const std::vector<std::uint8_t> rgba = Picture(c.colours, c.one_translucent_pixel);
  std::string error;
  const std::vector<std::uint8_t> png = EncodePng(kWidth, kHeight, rgba, error);
  ASSERT_FALSE(png.empty()) << error;
  // IHDR is the first chunk: its bit depth and colour type follow the size.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[24], c.bit_depth);
  EXPECT_EQ(png[25], c.colour_type);
  EXPECT_EQ(Decoded(png), rgba);
}

INSTANTIATE_TEST_SUITE_P(
    ColourCounts, PngKinds,
    ::testing::Values(Case{"OneColour", 1, false, PNG_COLOR_TYPE_PALETTE, 1},
                      Case{"TwoColours", 2, false, PNG_COLOR_TYPE_PALETTE, 1},
                      Case{"ThreeColours", 3, false, PNG_COLOR_TYPE_PALETTE, 2},
                      Case{"FourColours", 4, false, PNG_COLOR_TYPE_PALETTE, 2},
                      Case{"FiveColours", 5, false, PNG_COLOR_TYPE_PALETTE, 4},
                      Case{"SixteenColours", 16, false, PNG_COLOR_TYPE_PALETTE, 4},
                      Case{"SeventeenColours", 17, false, PNG_COLOR_TYPE_PALETTE, 8},
                      Case{"TwoHundredFiftySixColours", 256, false, PNG_COLOR_TYPE_PALETTE, 8},
                      Case{"TwoHundredFiftySevenColours", 257, false, PNG_COLOR_TYPE_RGB, 8},
                      Case{"ATranslucentPixel", 16, true, PNG_COLOR_TYPE_RGB_ALPHA, 8}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// An indexed picture keeps only the colours its pixels use: three of
// seventeen take two bits a pixel.
TEST(IndexedPngEncoding, ThePaletteHoldsTheColoursUsedAndThePixelsComeBack) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t colour = 0; colour < 17; ++colour)
    colours.push_back(0xFF000000u | colour * 0x0F0D0Bu);
  const std::uint8_t used[] = {3, 16, 0};
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> rgba;
  for (int pixel = 0; pixel < kWidth * kHeight; ++pixel) {
    const std::uint8_t index = used[(pixel / 5 + pixel / kWidth) % 3];
    indices.push_back(index);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&colours[index]);
    rgba.insert(rgba.end(), bytes, bytes + 4);
  }
  std::string error;
  const std::vector<std::uint8_t> png = EncodeIndexedPng(kWidth, kHeight, indices, colours, error);
  ASSERT_FALSE(png.empty()) << error;
  EXPECT_EQ(png[24], 2);
  EXPECT_EQ(png[25], PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(Decoded(png), rgba);
}

// Rows are filtered one way for art whose rows repeat those above and
// another for noise; either way the file holds the pixels exactly.
TEST(IndexedPngEncoding, RepeatingRowsAndNoiseAlikeDecodeToTheirPixels) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t colour = 0; colour < 16; ++colour)
    colours.push_back(0xFF000000u | colour * 0x0F0D0Bu);
  std::uint32_t noise = 31;
  const std::pair<const char*, std::function<std::uint8_t(int, int)>> pictures[] = {
      {"repeating rows",
       [](int x, int y) { return static_cast<std::uint8_t>((x / 9 + y / 16) % 16); }},
      {"noise",
       [&noise](int, int) {
         noise = noise * 1664525u + 1013904223u;
         return static_cast<std::uint8_t>(noise >> 28);
       }},
  };
  for (const auto& [name, index_at] : pictures) {
    SCOPED_TRACE(name);
    constexpr int kPictureWidth = 720;
    constexpr int kPictureHeight = 400;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        const std::uint8_t index = index_at(x, y);
        indices.push_back(index);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&colours[index]);
        rgba.insert(rgba.end(), bytes, bytes + 4);
      }
    }
    std::string error;
    const std::vector<std::uint8_t> png =
        EncodeIndexedPng(kPictureWidth, kPictureHeight, indices, colours, error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_EQ(Decoded(png), rgba);
  }
}

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

std::vector<Chunk> ChunksOf(const std::vector<std::uint8_t>& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                               std::size_t{png[at + 2]} << 8 | png[at + 3];
    chunks.push_back(
        {std::string(png.begin() + at + 4, png.begin() + at + 8),
         std::vector<std::uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length)});
    at += 12 + length;
  }
  return chunks;
}

// The filter bytes of a PNG's rows, from its inflated image data.
std::vector<std::uint8_t> RowFilters(const std::vector<std::uint8_t>& png, std::size_t row_bytes,
                                     int height) {
  std::vector<std::uint8_t> deflated;
  for (const Chunk& chunk : ChunksOf(png)) {
    if (chunk.type == "IDAT")
      deflated.insert(deflated.end(), chunk.data.begin(), chunk.data.end());
  }
  std::vector<std::uint8_t> inflated((row_bytes + 1) * height);
  uLongf size = inflated.size();
  EXPECT_EQ(uncompress(inflated.data(), &size, deflated.data(), deflated.size()), Z_OK);
  std::vector<std::uint8_t> filters;
  for (int y = 0; y < height; ++y)
    filters.push_back(inflated[y * (row_bytes + 1)]);
  return filters;
}

// Between rows of noise, rows of 250 alternations and then one colour: each
// of them has fewer runs as it is (250) than less the noise above it (over
// 300), so it goes into the file unfiltered, however many runs both have.
TEST(IndexedPngEncoding, ARowWithFewerRunsThanItsDifferenceFromTheRowAboveGoesUnfiltered) {
  constexpr int kPictureWidth = 720;
  constexpr int kPictureHeight = 400;
  std::vector<std::uint32_t> colours;
  for (std::uint32_t colour = 0; colour < 16; ++colour)
    colours.push_back(0xFF000000u | colour * 0x0F0D0Bu);
  std::uint32_t noise = 31;
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      noise = noise * 1664525u + 1013904223u;
      // Two pixels a byte: the bytes 12h and 34h alternate 250 times.
      const int byte = x / 2;
      const std::uint8_t alternating = byte <= 250 && byte % 2 == 0 ? 0x12 : 0x34;
      const auto pixel =
          static_cast<std::uint8_t>(x % 2 == 0 ? alternating >> 4 : alternating & 0x0F);
      indices.push_back(y % 2 == 0 ? static_cast<std::uint8_t>(noise >> 28) : pixel);
    }
  }
  std::string error;
  const std::vector<std::uint8_t> png =
      EncodeIndexedPng(kPictureWidth, kPictureHeight, indices, colours, error);
  ASSERT_FALSE(png.empty()) << error;
  const std::vector<std::uint8_t> filters = RowFilters(png, kPictureWidth / 2, kPictureHeight);
  int filtered = 0;
  for (int y = 1; y < kPictureHeight; y += 2)
    filtered += filters[y] != 0 ? 1 : 0;
  EXPECT_EQ(filtered, 0) << "rows of alternations filtered";
}

TEST(IndexedPngEncoding, AnIndexPastTheColoursIsRefused) {
  const std::vector<std::uint32_t> colours = {0xFF000000u, 0xFFFFFFFFu};
  const std::vector<std::uint8_t> indices = {0, 1, 2, 1};
  std::string error;
  EXPECT_TRUE(EncodeIndexedPng(2, 2, indices, colours, error).empty());
  EXPECT_EQ(error, "a pixel's colour index is past the end of its colours");
}

TEST(PngEncoding, PixelsThatDoNotMatchTheSizeAreRefused) {
  const std::vector<std::uint8_t> rgba(4 * 10, 0xFF);
  std::string error;
  EXPECT_TRUE(EncodePng(3, 4, rgba, error).empty());
  EXPECT_EQ(error, "picture size does not match its pixels");
}

// PNG's CRC-32, bit by bit.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
  }
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t BigEndian(const std::vector<std::uint8_t>& data, std::size_t at) {
  return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
         std::uint32_t{data[at + 2]} << 8 | data[at + 3];
}

TEST(AnimatedPngEncoding, TwoPhasesOfOnePaletteEachShownForTheirDelayTheFirstAlsoStill) {
  const std::vector<std::uint32_t> colours = {0xFF000000u, 0xFFFFFFFFu, 0xFF0000AAu};
  const std::vector<std::vector<std::uint8_t>> frames = {{1, 2, 0, 1, 2, 0}, {0, 2, 0, 0, 2, 0}};
  std::string error;
  const std::vector<std::uint8_t> png =
      EncodeAnimatedIndexedPng(3, 2, frames, colours, {.numerator = 16, .denominator = 70}, error);
  ASSERT_FALSE(png.empty()) << error;

  std::vector<std::string> types;
  for (const Chunk& chunk : ChunksOf(png))
    types.push_back(chunk.type);
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "sRGB", "PLTE", "acTL", "fcTL", "IDAT", "fcTL",
                                             "fdAT", "IEND"}));
  const std::vector<Chunk> chunks = ChunksOf(png);
  EXPECT_EQ(BigEndian(chunks[3].data, 0), 2u) << "frames";
  EXPECT_EQ(BigEndian(chunks[3].data, 4), 0u) << "played for ever";
  for (const std::size_t control : {std::size_t{4}, std::size_t{6}}) {
    const std::vector<std::uint8_t>& data = chunks[control].data;
    ASSERT_EQ(data.size(), 26u);
    EXPECT_EQ(BigEndian(data, 4), 3u);
    EXPECT_EQ(BigEndian(data, 8), 2u);
    EXPECT_EQ(data[20] << 8 | data[21], 16) << "delay numerator";
    EXPECT_EQ(data[22] << 8 | data[23], 70) << "delay denominator";
  }
  EXPECT_EQ(BigEndian(chunks[4].data, 0), 0u);
  EXPECT_EQ(BigEndian(chunks[6].data, 0), 1u);
  EXPECT_EQ(BigEndian(chunks[7].data, 0), 2u);

  // A viewer without APNG shows the first phase.
  auto rgba_of = [&](const std::vector<std::uint8_t>& frame) {
    std::vector<std::uint8_t> rgba;
    for (const std::uint8_t index : frame) {
      const std::uint32_t colour = colours[index];
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                   static_cast<std::uint8_t>(colour >> 16), 0xFF});
    }
    return rgba;
  };
  EXPECT_EQ(Decoded(png), rgba_of(frames[0]));
  // The second phase is a picture of the same header and palette: its data
  // as a PNG's own.
  std::vector<std::uint8_t> rebuilt(png.begin(), png.begin() + 8);
  auto append = [&](const std::string& type, const std::vector<std::uint8_t>& data) {
    for (int shift = 24; shift >= 0; shift -= 8)
      rebuilt.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    const std::size_t type_at = rebuilt.size();
    rebuilt.insert(rebuilt.end(), type.begin(), type.end());
    rebuilt.insert(rebuilt.end(), data.begin(), data.end());
    const std::uint32_t crc = Crc32(std::span(rebuilt).subspan(type_at));
    for (int shift = 24; shift >= 0; shift -= 8)
      rebuilt.push_back(static_cast<std::uint8_t>(crc >> shift));
  };
  append("IHDR", chunks[0].data);
  append("PLTE", chunks[2].data);
  append("IDAT", std::vector<std::uint8_t>(chunks[7].data.begin() + 4, chunks[7].data.end()));
  append("IEND", {});
  EXPECT_EQ(Decoded(rebuilt), rgba_of(frames[1]));
}

}  // namespace
}  // namespace vel3::output
