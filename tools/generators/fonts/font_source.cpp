/*
 * Reads a text drawing of a font, where each glyph is a "glyph N" line followed by its rows of '#'
 * and '.', into packed bytes. ParseFontSource does the work on a stream, ReadFontSource opens the
 * file for it, and ReadFontSourceOrReport turns the FontSourceError they throw into a message and
 * an empty result.
 */
#include "tools/generators/fonts/font_source.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace vel3::tools {
namespace {

std::string Located(const std::string& file, int line, const std::string& message) {
  if (line <= 0)
    return file + ": " + message;
  return file + ":" + std::to_string(line) + ": " + message;
}

// Reads the next line, dropping a DOS line end; counts it in `line_number`.
bool NextLine(std::istream& in, std::string& text, int& line_number) {
  // At the end of the input the count stays, so "ends early" names the last line there was.
  if (!std::getline(in, text))
    return false;
  ++line_number;
  if (!text.empty() && text.back() == '\r')
    text.pop_back();
  return true;
}

}  // namespace

FontSourceError::FontSourceError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(Located(file, line, message)), file_(file), line_(line) {}

std::vector<Glyph> ParseFontSource(std::istream& in, const std::string& file) {
  std::vector<Glyph> glyphs;
  std::string text;
  int line_number = 0;
  while (NextLine(in, text, line_number)) {
    // Blank lines and comments are skipped only between glyphs; within one, each line must be a
    // row.
    if (text.empty() || text[0] == ';')
      continue;
    int code = -1;
    char extra = 0;
    // The trailing %c catches leftovers: "glyph 65" converts one value, "glyph 65 x" two, and only
    // one is accepted.
    if (std::sscanf(text.c_str(), "glyph %d %c", &code, &extra) != 1 || code < 0 || code > 255) {
      throw FontSourceError(file, line_number, "expected \"glyph N\" with N from 0 to 255");
    }
    // The first glyph may have any code; after 65 only 66 will do, so gaps and repeats are
    // refused.
    if (!glyphs.empty() && code != glyphs.back().code + 1) {
      throw FontSourceError(file, line_number, "glyph " + std::to_string(code) + " out of order");
    }
    Glyph glyph{code, {}};
    for (int row = 0; row < kGlyphRows; ++row) {
      if (!NextLine(in, text, line_number)) {
        throw FontSourceError(file, line_number, "glyph " + std::to_string(code) + " ends early");
      }
      if (text.size() != kGlyphColumns) {
        throw FontSourceError(file, line_number, "a glyph row has 8 characters");
      }
      for (int column = 0; column < kGlyphColumns; ++column) {
        if (text[column] == '#') {
          // The leftmost column is bit 7: "#......#" becomes 0x80 | 0x01 = 0x81.
          glyph.rows[row] |= static_cast<std::uint8_t>(0x80 >> column);
        } else if (text[column] != '.') {
          throw FontSourceError(file, line_number, "a glyph row holds only '#' and '.'");
        }
      }
    }
    glyphs.push_back(glyph);
  }
  if (glyphs.empty())
    throw FontSourceError(file, line_number, "no glyphs");
  return glyphs;
}

std::vector<Glyph> ReadFontSource(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in)
    throw FontSourceError(path.string(), 0, "cannot open");
  return ParseFontSource(in, path.string());
}

std::optional<std::vector<Glyph>> ReadFontSourceOrReport(const std::filesystem::path& path) {
  try {
    return ReadFontSource(path);
  } catch (const FontSourceError& error) {
    std::cerr << error.what() << "\n";
    return std::nullopt;
  }
}

}  // namespace vel3::tools
