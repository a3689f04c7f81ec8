#pragma once

// Fonts drawn as text. A line "glyph N" (N from 0 to 255) opens a glyph;
// exactly 16 lines of exactly 8 characters follow, '#' for a lit pixel and '.'
// for a dark one, top line first. Outside glyphs, blank lines and lines that
// start with ';' are ignored. Glyphs appear in ascending order with no gaps,
// starting at the first glyph given.

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vel3::tools {

inline constexpr int kGlyphRows = 16;
inline constexpr int kGlyphColumns = 8;

// One drawn character: its code and its rows, top first, bit 7 the leftmost
// pixel.
struct Glyph {
  int code = 0;
  std::array<std::uint8_t, kGlyphRows> rows{};
};

// A fault in a font source. what() reads "file:line: message" (or
// "file: message" when the fault is not on a line, such as an unreadable file).
class FontSourceError : public std::runtime_error {
 public:
  FontSourceError(const std::string& file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_ = 0;
};

// Reads the font source at `path`; throws FontSourceError.
std::vector<Glyph> ReadFontSource(const std::filesystem::path& path);

// Reads a font source from `in`; `file` names it in errors. Throws
// FontSourceError.
std::vector<Glyph> ParseFontSource(std::istream& in, const std::string& file);

// For the command-line tools: reads the font source at `path`, or writes the
// fault to standard error and returns nothing.
std::optional<std::vector<Glyph>> ReadFontSourceOrReport(const std::filesystem::path& path);

}  // namespace vel3::tools
