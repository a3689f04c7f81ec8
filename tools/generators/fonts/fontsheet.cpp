// vel3-fontsheet: draws a font source as a contact sheet, 16 characters a row
// (the row is the high nibble of the code), so a drawn font can be looked at
// the way the adapter shows it.

#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "output/png_file.h"
#include "tools/generators/fonts/font_source.h"
#include "version/version.h"

namespace {

using vel3::tools::Glyph;
using vel3::tools::kGlyphColumns;
using vel3::tools::kGlyphRows;

using Colour = std::array<std::uint8_t, 3>;

constexpr Colour kInk = {0xAA, 0xAA, 0xAA};
constexpr Colour kPaper = {0x00, 0x00, 0x00};
constexpr Colour kGrid = {0x00, 0x00, 0x60};

constexpr int kCellsAcross = 16;
// The adapter's text modes show characters 9 dots wide.
constexpr int kCellWidth = kGlyphColumns + 1;
constexpr int kCellHeight = kGlyphRows;
constexpr int kSheetWidth = kCellsAcross * (kCellWidth + 1) + 1;
constexpr int kSheetHeight = kCellsAcross * (kCellHeight + 1) + 1;

// In line-graphics mode the adapter fills the 9th dot of characters C0h-DFh
// from the 8th, so box-drawing characters join across cells; others get a
// dark 9th dot.
bool IsLit(const Glyph& glyph, int row, int column) {
  if (column == kGlyphColumns) {
    if (glyph.code < 0xC0 || glyph.code > 0xDF)
      return false;
    column = kGlyphColumns - 1;
  }
  return (glyph.rows[row] & (0x80 >> column)) != 0;
}

// The sheet at one dot a pixel: cells of paper inside a one-pixel grid.
std::vector<Colour> DrawSheet(const std::vector<Glyph>& glyphs) {
  std::vector<Colour> sheet(kSheetWidth * kSheetHeight, kGrid);
  for (int code = 0; code < kCellsAcross * kCellsAcross; ++code) {
    const int left = (code % kCellsAcross) * (kCellWidth + 1) + 1;
    const int top = (code / kCellsAcross) * (kCellHeight + 1) + 1;
    for (int row = 0; row < kCellHeight; ++row) {
      for (int column = 0; column < kCellWidth; ++column) {
        sheet[(top + row) * kSheetWidth + left + column] = kPaper;
      }
    }
  }
  for (const Glyph& glyph : glyphs) {
    const int left = (glyph.code % kCellsAcross) * (kCellWidth + 1) + 1;
    const int top = (glyph.code / kCellsAcross) * (kCellHeight + 1) + 1;
    for (int row = 0; row < kCellHeight; ++row) {
      for (int column = 0; column < kCellWidth; ++column) {
        if (IsLit(glyph, row, column))
          sheet[(top + row) * kSheetWidth + left + column] = kInk;
      }
    }
  }
  return sheet;
}

std::vector<std::uint8_t> Scaled(const std::vector<Colour>& sheet, int scale) {
  const int width = kSheetWidth * scale;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * kSheetHeight * scale * 4);
  for (int y = 0; y < kSheetHeight * scale; ++y) {
    for (int x = 0; x < width; ++x) {
      const Colour& colour = sheet[(y / scale) * kSheetWidth + x / scale];
      rgba.insert(rgba.end(), {colour[0], colour[1], colour[2], 0xFF});
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws a font source as a contact sheet of its 256 characters."};
  app.set_version_flag("--version", vel3::VersionText("vel3-fontsheet"), vel3::kVersionHelp);
  std::string source;
  std::string output;
  int scale = 2;
  app.add_option("SOURCE", source, "font source (.txt)")->required();
  app.add_option("OUT", output, "PNG file to write")->required();
  app.add_option("--scale", scale, "pixels per dot")->check(CLI::Range(1, 16));
  CLI11_PARSE(app, argc, argv);

  const std::optional<std::vector<Glyph>> glyphs = vel3::tools::ReadFontSourceOrReport(source);
  if (!glyphs)
    return 1;
  const std::string failure = vel3::output::WritePng(
      output, kSheetWidth * scale, kSheetHeight * scale, Scaled(DrawSheet(*glyphs), scale));
  if (!failure.empty()) {
    std::cerr << failure << "\n";
    return 1;
  }
  return 0;
}
