// Pictures fitted to a screen and scaled sharply: the largest rectangle of the
// picture's shape, and every line and column of the picture kept, sharp, and
// as tall and wide as the others to within one pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "picture/picture_fit.h"
#include "picture/pixel_printing.h"
#include "picture/sharp_scaling.h"
#include "picture/stripes.h"

namespace vel3::picture {

namespace {

using testing::MeasureStripes;
using testing::StripedPicture;
using testing::Stripes;

constexpr PixelSize kFrame{720, 400};

TEST(PictureFit, TheLargestRectangleOfTheShapeCentred) {
  struct Case {
    PixelSize output;
    PixelSize shape;
    PixelRect fit;
  };
  const PixelSize monitor{720, 540};
  const Case cases[] = {
      {{800, 600}, monitor, {0, 0, 800, 600}},
      {{1366, 768}, monitor, {171, 0, 1024, 768}},
      {{1920, 1080}, monitor, {240, 0, 1440, 1080}},
      {{3840, 2160}, monitor, {480, 0, 2880, 2160}},
      {{720, 540}, monitor, {0, 0, 720, 540}},
      // A browser page and a phone held upright: a side of 1293.3 and 292.5.
      {{1920, 970}, monitor, {313, 0, 1293, 970}},
      {{390, 844}, monitor, {0, 275, 390, 293}},
      // Square pixels: 9:5.
      {{1920, 1080}, kFrame, {0, 6, 1920, 1067}},
      {{800, 600}, kFrame, {0, 78, 800, 444}},
      // Nothing to show on: still a pixel.
      {{1, 1}, monitor, {0, 0, 1, 1}},
      {{0, 0}, monitor, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LargestFit(c.output, c.shape), c.fit)
        << ::testing::PrintToString(c.output) << " of " << ::testing::PrintToString(c.shape);
  }
}

struct ScalingCase {
  const char* name;
  PixelSize target;
};

std::ostream& operator<<(std::ostream& out, const ScalingCase& c) {
  return out << c.name;
}

class SharpScaling : public ::testing::TestWithParam<ScalingCase> {};

// Every stripe is there, all as wide as each other to within one pixel; on
// an axis scaled by a whole number each is exactly that wide, unmixed.
TEST_P(SharpScaling, KeepsEveryLineAndColumnEvenlySized) {
  const PixelSize target = GetParam().target;
  for (const Stripes stripes : {Stripes::kLines, Stripes::kColumns}) {
    const bool lines = stripes == Stripes::kLines;
    SCOPED_TRACE(lines ? "lines" : "columns");
    const std::vector<std::uint8_t> source = StripedPicture(kFrame, stripes);
    const Picture scaled = ScaleSharply({source.data(), kFrame, 4}, target);
    ASSERT_EQ(scaled.size, target);
    ASSERT_EQ(scaled.pixels.size(), static_cast<std::size_t>(target.width) * target.height * 4);
    const testing::StripeWidths measured = MeasureStripes(
        scaled.pixels.data(), target.width * 4, {0, 0, target.width, target.height}, stripes);
    const int source_length = lines ? kFrame.height : kFrame.width;
    const int length = lines ? target.height : target.width;
    ASSERT_EQ(measured.widths.size(), static_cast<std::size_t>(source_length));
    const auto [narrowest, widest] =
        std::minmax_element(measured.widths.begin(), measured.widths.end());
    EXPECT_LE(*widest - *narrowest, 1) << "from " << *narrowest << " to " << *widest;
    if (length % source_length == 0) {
      EXPECT_EQ(*narrowest, length / source_length);
      EXPECT_EQ(*widest, length / source_length);
      EXPECT_EQ(measured.mixed_pixels, 0);
    }
  }
}

// A step from white to black, at every place in turn along each axis, comes
// out mixed in one output pixel at most, in pictures of one byte a pixel and
// of four (which lines are scaled by other means).
TEST_P(SharpScaling, EveryEdgeIsSoftOverOnePixelAtMost) {
  const PixelSize target = GetParam().target;
  for (const auto& [axis, source_length, length] :
       {std::tuple{"columns", kFrame.width, target.width},
        std::tuple{"lines", kFrame.height, target.height}}) {
    for (const int bytes_per_pixel : {1, 4}) {
      SCOPED_TRACE(std::string(axis) + ", " + std::to_string(bytes_per_pixel) + " bytes a pixel");
      for (int edge = 1; edge < source_length; ++edge) {
        std::vector<std::uint8_t> step(static_cast<std::size_t>(source_length) * bytes_per_pixel,
                                       0);
        std::fill_n(step.begin(), edge * bytes_per_pixel, 0xFF);
        const Picture scaled =
            ScaleSharply({step.data(), {source_length, 1}, bytes_per_pixel}, {length, 1});
        int mixed = 0;
        for (std::size_t i = 0; i < scaled.pixels.size(); i += bytes_per_pixel) {
          const std::uint8_t level = scaled.pixels[i];
          mixed += level != 0 && level != 0xFF ? 1 : 0;
        }
        ASSERT_LE(mixed, 1) << "edge after " << edge;
      }
    }
  }
}

// Every byte is filtered on its own: a channel of a four-byte picture comes
// out as that channel would alone, one byte a pixel, to within the rounding
// of the two ways of filtering (one level for each axis).
TEST_P(SharpScaling, EachChannelIsScaledOnItsOwn) {
  const PixelSize target = GetParam().target;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kFrame.width) * kFrame.height * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  const Picture scaled = ScaleSharply({rgba.data(), kFrame, 4}, target);
  for (int channel = 0; channel < 4; ++channel) {
    std::vector<std::uint8_t> alone(rgba.size() / 4);
    for (std::size_t i = 0; i < alone.size(); ++i)
      alone[i] = rgba[i * 4 + channel];
    const Picture scaled_alone = ScaleSharply({alone.data(), kFrame, 1}, target);
    for (std::size_t i = 0; i < scaled_alone.pixels.size(); ++i) {
      ASSERT_NEAR(scaled.pixels[i * 4 + channel], scaled_alone.pixels[i], 2)
          << "channel " << channel << ", pixel " << i % target.width << ", " << i / target.width;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SharpScaling,
                         ::testing::Values(ScalingCase{"same_size", {720, 400}},
                                           ScalingCase{"monitor_shape_720x540", {720, 540}},
                                           ScalingCase{"window_800x600", {800, 600}},
                                           ScalingCase{"fullscreen_1366x768", {1024, 768}},
                                           ScalingCase{"fullscreen_1920x1080", {1440, 1080}},
                                           ScalingCase{"square_pixels_twice_1440x800", {1440, 800}},
                                           ScalingCase{"browser_1920x970", {1293, 970}},
                                           ScalingCase{"fullscreen_3840x2160", {2880, 2160}},
                                           ScalingCase{"just_above_once_721x401", {721, 401}},
                                           ScalingCase{"just_below_twice_1439x799", {1439, 799}},
                                           ScalingCase{"whole_screen_1366x1024", {1366, 1024}},
                                           ScalingCase{"whole_screen_1920x1080", {1920, 1080}},
                                           ScalingCase{"whole_screen_3840x2160", {3840, 2160}},
                                           ScalingCase{"ten_times_across_7200x400", {7200, 400}}),
                         [](const ::testing::TestParamInfo<ScalingCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SharpScaling, ShrinkingKeepsEveryLineAndColumnVisible) {
  // One white line (or column) on black, in every place in turn: some of it
  // shows however small the picture.
  for (const PixelSize target : {PixelSize{360, 200}, PixelSize{360, 270}, PixelSize{100, 61}}) {
    SCOPED_TRACE(::testing::PrintToString(target));
    for (int line = 0; line < 400; ++line) {
      std::vector<std::uint8_t> column(400, 0);
      column[line] = 0xFF;
      const Picture scaled = ScaleSharply({column.data(), {1, 400}, 1}, {1, target.height});
      ASSERT_TRUE(std::any_of(scaled.pixels.begin(), scaled.pixels.end(),
                              [](std::uint8_t level) { return level != 0; }))
          << "line " << line;
    }
    for (int x = 0; x < 720; ++x) {
      std::vector<std::uint8_t> row(720, 0);
      row[x] = 0xFF;
      const Picture scaled = ScaleSharply({row.data(), {720, 1}, 1}, {target.width, 1});
      ASSERT_TRUE(std::any_of(scaled.pixels.begin(), scaled.pixels.end(),
                              [](std::uint8_t level) { return level != 0; }))
          << "column " << x;
    }
  }
}

TEST(SharpScaling, AnEvenColourStaysExactlyTheSame) {
  // The weights of every output pixel add up to one whatever the sizes.
  const std::vector<std::uint8_t> grey(720 * 400 * 4, 0x9B);
  for (const int bytes_per_pixel : {3, 4}) {
    for (const PixelSize target : {PixelSize{1440, 1080}, PixelSize{1293, 970}, PixelSize{353, 211},
                                   PixelSize{1, 1}, PixelSize{4000, 3}, PixelSize{7000, 500}}) {
      const Picture scaled = ScaleSharply({grey.data(), kFrame, bytes_per_pixel}, target);
      EXPECT_TRUE(std::all_of(scaled.pixels.begin(), scaled.pixels.end(),
                              [](std::uint8_t level) { return level == 0x9B; }))
          << ::testing::PrintToString(target) << ", " << bytes_per_pixel << " bytes a pixel";
    }
  }
}

TEST(SharpScaler, ChangedLinesRemakeOnlyTheOutputLinesTheyReach) {
  const PixelSize target{1440, 1080};
  std::vector<std::uint8_t> picture = StripedPicture(kFrame, Stripes::kColumns);
  // Rows padded to 3000 bytes in the source and 6000 in the target.
  auto padded = [](const std::vector<std::uint8_t>& packed, int row_bytes, int pitch, int rows) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * rows, 0xEE);
    for (int y = 0; y < rows; ++y)
      std::copy_n(packed.data() + y * row_bytes, row_bytes, out.data() + y * pitch);
    return out;
  };
  SharpScaler scaler(kFrame, target, 4);
  std::vector<std::uint8_t> shown(6000 * 1080, 0x11);
  std::vector<std::uint8_t> source = padded(picture, 2880, 3000, 400);
  EXPECT_EQ(scaler.scale_lines({source.data(), kFrame, 4, 3000}, {0, 399}, shown.data(), 6000),
            (LineSpan{0, 1079}));

  // Lines 100 to 120 turn red.
  for (int y = 100; y <= 120; ++y) {
    for (int x = 0; x < 720; ++x) {
      std::uint8_t* pixel = picture.data() + (y * 720 + x) * 4;
      pixel[0] = 0xFF;
      pixel[1] = pixel[2] = 0;
    }
  }
  source = padded(picture, 2880, 3000, 400);
  const LineSpan reached = scaler.target_lines_reached({100, 120});
  // 1080 / 400 = 2.7 output lines a source line.
  EXPECT_EQ(reached, (LineSpan{270, 326}));
  std::vector<std::uint8_t> before = shown;
  EXPECT_EQ(scaler.scale_lines({source.data(), kFrame, 4, 3000}, {100, 120}, shown.data(), 6000),
            reached);
  const Picture whole = ScaleSharply({picture.data(), kFrame, 4}, target);
  for (int y = 0; y < 1080; ++y) {
    ASSERT_TRUE(std::equal(whole.pixels.begin() + y * 5760, whole.pixels.begin() + (y + 1) * 5760,
                           shown.begin() + y * 6000))
        << "line " << y;
    if (y < reached.first || y > reached.last) {
      ASSERT_TRUE(std::equal(before.begin() + y * 6000, before.begin() + (y + 1) * 6000,
                             shown.begin() + y * 6000))
          << "line " << y << " was written again";
    }
    ASSERT_EQ(shown[y * 6000 + 5760], 0x11) << "the padding of line " << y << " was written";
  }
}

TEST(SharpScaler, RefusesPicturesWithoutPixels) {
  EXPECT_THROW(SharpScaler({0, 400}, {720, 540}, 4), std::invalid_argument);
  EXPECT_THROW(SharpScaler({720, 400}, {720, 0}, 4), std::invalid_argument);
  EXPECT_THROW(SharpScaler({720, 400}, {720, 540}, 0), std::invalid_argument);
}

}  // namespace
}  // namespace vel3::picture
