#include "tools/generators/icon/icon.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace vel3::tools {
namespace {

using Colour = std::array<std::uint8_t, 4>;

// The adapter's white (15), red (4) and black (0), opaque.
constexpr Colour kDot = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr Colour kBar = {0xAA, 0x00, 0x00, 0xFF};
constexpr Colour kPaper = {0x00, 0x00, 0x00, 0xFF};
constexpr Colour kClear = {0x00, 0x00, 0x00, 0x00};

// The square is this many dots a side: the drawing and a margin around it.
constexpr int kDotsAcross = 11;
// The bar runs under the glyph, one dot below it and one dot tall.
constexpr int kBarGap = 1;
constexpr int kBarHeight = 1;

// The rows and columns of the glyph that hold lit dots.
struct Extent {
  int top = kGlyphRows;
  int bottom = -1;
  int left = kGlyphColumns;
  int right = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Division that rounds towards minus infinity, so that the pixels left of
// and above the drawing fall outside it.
int Floored(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

bool IsLit(const Glyph& glyph, int row, int column) {
  return (glyph.rows[row] & (0x80 >> column)) != 0;
}

Extent LitExtent(const Glyph& glyph) {
  Extent extent;
  for (int row = 0; row < kGlyphRows; ++row) {
    for (int column = 0; column < kGlyphColumns; ++column) {
      if (IsLit(glyph, row, column)) {
        extent.top = std::min(extent.top, row);
        extent.bottom = std::max(extent.bottom, row);
        extent.left = std::min(extent.left, column);
        extent.right = std::max(extent.right, column);
      }
    }
  }
  // A glyph without lit dots is drawn as one dark dot: only the bar shows.
  if (extent.bottom < 0)
    return Extent{0, 0, 0, 0};
  return extent;
}

// What the drawing holds at dot (column, row) counted from its top left: the
// glyph's lit dots, then the gap, then the bar as wide as the glyph.
const Colour* DrawnAt(const Glyph& logo, const Extent& extent, int column, int row) {
  if (column < 0 || column >= extent.width() || row < 0)
    return nullptr;
  if (row < extent.height())
    return IsLit(logo, extent.top + row, extent.left + column) ? &kDot : nullptr;
  const int bar_row = row - extent.height() - kBarGap;
  return bar_row >= 0 && bar_row < kBarHeight ? &kBar : nullptr;
}

// Whether pixel (x, y) lies on a square of `size` whose corners are rounded
// with `radius`; pixels are sampled at their centres.
bool InsideRoundedSquare(int x, int y, int size, int radius) {
  const auto distance_out = [radius, size](int at) {
    const double centre = at + 0.5;
    if (centre < radius)
      return radius - centre;
    if (centre > size - radius)
      return centre - (size - radius);
    return 0.0;
  };
  const double dx = distance_out(x);
  const double dy = distance_out(y);
  return dx * dx + dy * dy <= static_cast<double>(radius) * radius;
}

}  // namespace

std::vector<std::uint8_t> DrawIcon(const Glyph& logo, int size) {
  const Extent extent = LitExtent(logo);
  const int drawn_rows = extent.height() + kBarGap + kBarHeight;
  const int dot = std::max(1, size / kDotsAcross);
  const int left = (size - extent.width() * dot) / 2;
  const int top = (size - drawn_rows * dot) / 2;
  const int radius = size / 8;

  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Colour* colour = &kClear;
      if (InsideRoundedSquare(x, y, size, radius)) {
        const Colour* drawn = DrawnAt(logo, extent, Floored(x - left, dot), Floored(y - top, dot));
        colour = drawn != nullptr ? drawn : &kPaper;
      }
      rgba.insert(rgba.end(), colour->begin(), colour->end());
    }
  }
  return rgba;
}

std::string IconSvg(const Glyph& logo) {
  const Extent extent = LitExtent(logo);
  const int drawn_rows = extent.height() + kBarGap + kBarHeight;
  const double left = (kDotsAcross - extent.width()) / 2.0;
  const double top = (kDotsAcross - drawn_rows) / 2.0;

  std::ostringstream dots;
  std::ostringstream bar;
  for (int row = 0; row < drawn_rows; ++row) {
    for (int column = 0; column < extent.width(); ++column) {
      const Colour* drawn = DrawnAt(logo, extent, column, row);
      if (drawn != nullptr)
        (drawn == &kDot ? dots : bar) << 'M' << left + column << ' ' << top + row << "h1v1h-1z";
    }
  }
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 "
      << kDotsAcross << ' ' << kDotsAcross << "\" shape-rendering=\"crispEdges\">\n"
      << "  <rect width=\"" << kDotsAcross << "\" height=\"" << kDotsAcross << "\" rx=\""
      << kDotsAcross / 8.0 << "\" fill=\"#000000\"/>\n"
      << "  <path fill=\"#ffffff\" d=\"" << dots.str() << "\"/>\n"
      << "  <path fill=\"#aa0000\" d=\"" << bar.str() << "\"/>\n"
      << "</svg>\n";
  return svg.str();
}

}  // namespace vel3::tools
