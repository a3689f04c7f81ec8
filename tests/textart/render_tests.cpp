/*
 * Draws text art into a frame image and checks the result pixel by pixel. Rendering converts a
 * source and draws it once in its constructor; the tests then ask it for single pixels or for
 * whole cells of one colour. One group compares glyphs with the font they should come from, the
 * other checks colours, blanks and which rows are shown.
 */
#include "tools/textart/render.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>

#include "machine/adapter_font.h"
#include "resources/mag_font.h"
#include "test_support.h"

namespace vel3::tools {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kBlack = {0x00, 0x00, 0x00};
// Also the colour of text that has no colour code before it.
constexpr Rgb kLightGrey = {0xAA, 0xAA, 0xAA};
constexpr Rgb kRed = {0xAA, 0x00, 0x00};
// Eight dots come from the glyph's byte and the ninth is added by the adapter.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

class Rendering {
 public:
  Rendering(const std::string& source, RenderFont font) {
    RenderTextArt(ConvertTextArt(source, "art.txt"), font, image_->rgba);
  }

  Rgb Pixel(int x, int y) const {
    // Four bytes per pixel, row after row; the alpha byte is not compared.
    const std::size_t offset = (static_cast<std::size_t>(y) * machine::kFrameWidth + x) * 4;
    return {image_->rgba[offset], image_->rgba[offset + 1], image_->rgba[offset + 2]};
  }

  // Whether every pixel of the 1-based cell shows `colour`.
  bool CellIs(int column, int row, Rgb colour) const {
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        // Cells count from 1 and pixels from 0, so cell (2, 1) covers x 9 to 17 and y 0 to 15.
        if (Pixel((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y) != colour) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  std::unique_ptr<machine::FrameImage> image_ = std::make_unique<machine::FrameImage>();
};

struct GlyphCase {
  std::string what;
  RenderFont font;
  std::uint8_t character;
  // The span does not own the glyph, so it must point into a font that outlives the case.
  std::span<const std::uint8_t> glyph;  // 16 lines, bit 7 the leftmost dot
};

void PrintTo(const GlyphCase& glyph_case, std::ostream* out) {
  *out << glyph_case.what;
}

class RenderedGlyph : public testing::TestWithParam<GlyphCase> {};

TEST_P(RenderedGlyph, ComesFromTheChosenFont) {
  const GlyphCase& expected = GetParam();
  const Rendering rendering(std::string(1, static_cast<char>(expected.character)), expected.font);
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Bit 7 is tested for x = 0 and bit 0 for x = 7, so a line of 0xC0 lights dots 0 and 1.
      const bool lit = (expected.glyph[y] & (0x80 >> x)) != 0;
      ASSERT_EQ(rendering.Pixel(x, y), lit ? kLightGrey : kBlack) << "dot " << x << ", line " << y;
    }
    // Not a line-graphics character: the ninth dot stays dark.
    ASSERT_EQ(rendering.Pixel(8, y), kBlack) << "line " << y;
  }
}

// Each character has 16 bytes, so 'a', code 97, starts at 1552. Pass only characters below 0x80:
// where char is signed, a higher one would become a huge offset.
std::span<const std::uint8_t> GlyphOf(std::span<const std::uint8_t> font, char character) {
  return font.subspan(static_cast<std::size_t>(character) * kCellHeight, kCellHeight);
}

// The magazine font draws the logo in place of 'c', while the adapter font keeps its own; 'a'
// comes from the chosen font in both.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderedGlyph,
    testing::Values(
        GlyphCase{"logo for c", RenderFont::kMagazine, 'c', resources::LogoGlyph},
        GlyphCase{"magazine a", RenderFont::kMagazine, 'a', GlyphOf(resources::MagFont, 'a')},
        GlyphCase{"adapter c", RenderFont::kAdapter, 'c', GlyphOf(machine::kAdapterFont, 'c')},
        GlyphCase{"adapter a", RenderFont::kAdapter, 'a', GlyphOf(machine::kAdapterFont, 'a')}),
    [](const testing::TestParamInfo<GlyphCase>& info) { return TestName(info.param.what); });

// Cell 3 is lit and the cells past the end of the line and of the source are black. The full block
// is a line-graphics character, so its ninth dot repeats the eighth and the whole cell has one
// colour.
TEST(RenderedTextArt, ShowsColoursAndBlanks) {
  const Rendering rendering("|04█|07 █\n", RenderFont::kMagazine);
  EXPECT_TRUE(rendering.CellIs(1, 1, kRed));
  EXPECT_TRUE(rendering.CellIs(2, 1, kBlack));
  EXPECT_TRUE(rendering.CellIs(3, 1, kLightGrey));
  EXPECT_TRUE(rendering.CellIs(4, 1, kBlack));
  EXPECT_TRUE(rendering.CellIs(1, 2, kBlack));
}

TEST(RenderedTextArt, ShowsTheFirstTwentyFiveRowsWithoutCursor) {
  std::string source;
  for (int row = 1; row <= 30; ++row)
    source += row >= 25 ? "█\n" : "\n";
  const Rendering rendering(source, RenderFont::kAdapter);
  EXPECT_TRUE(rendering.CellIs(1, 1, kBlack));  // where mode 3 leaves the cursor
  EXPECT_TRUE(rendering.CellIs(1, 25, kLightGrey));
}

}  // namespace
}  // namespace vel3::tools
