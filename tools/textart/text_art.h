#pragma once

// Text-art sources: UTF-8 text, one line per screen row, every character one
// cell in its code page 437 form, coloured with the scene's pipe codes (|00-|15
// foreground, |16-|23 background, || a bar). See README.md.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vel3::tools {

inline constexpr int kRowCells = 80;
inline constexpr std::size_t kRowBytes = 2 * kRowCells;
// One screen row: character byte, attribute byte, 80 times.
using TextArtRow = std::array<std::uint8_t, kRowBytes>;

// Cells a line does not reach, and rows a picture does not give.
inline constexpr std::uint8_t kBlankCharacter = 0x20;
inline constexpr std::uint8_t kBlankAttribute = 0x0F;

inline constexpr TextArtRow kBlankRow = [] {
  TextArtRow row{};
  for (std::size_t cell = 0; cell < kRowBytes; cell += 2) {
    row[cell] = kBlankCharacter;
    row[cell + 1] = kBlankAttribute;
  }
  return row;
}();

inline constexpr int kScreenImageRows = 100;
inline constexpr std::size_t kScreenImageHeaderBytes = 6;
inline constexpr std::size_t kScreenImageBytes =
    kScreenImageHeaderBytes + kScreenImageRows * kRowBytes;
// A built-in picture: the words 80, 100 and 16000 (little-endian), then 100 rows.
using ScreenImageBytes = std::array<std::uint8_t, kScreenImageBytes>;

// A fault in a source, at a 1-based line and column (columns count characters,
// not bytes). what() reads "FILE:LINE:COLUMN: message", or "FILE: message"
// when the fault has no position (a file that cannot be read).
class TextArtError : public std::runtime_error {
 public:
  TextArtError(std::string file, int line, int column, std::string message);

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_ = 0;
  int column_ = 0;
  std::string message_;
};

// The most a text-art or ANSI source may hold: 255 rows of 80 cells, each
// several bytes of UTF-8 or of escape sequences, fit many times over. A larger
// file is refused by its size before it is read.
inline constexpr std::size_t kMostSourceBytes = 4 * 1024 * 1024;

// The whole of a source file: a regular file of at most kMostSourceBytes.
// Throws TextArtError naming it otherwise (a folder, a FIFO, too large).
std::string ReadSourceFile(const std::filesystem::path& path);

// Converts a source to its rows, one for each line. `name` is the file name
// that errors give. Throws TextArtError.
std::vector<TextArtRow> ConvertTextArt(std::string_view source, const std::string& name);
std::vector<TextArtRow> ConvertTextArtFile(const std::filesystem::path& path);

// The picture of at most 100 rows, padded with blank rows. Throws TextArtError
// (naming line 101 of `name`) for more rows.
ScreenImageBytes BuildScreenImage(std::span<const TextArtRow> rows, const std::string& name);

// A C++ source that defines `cpp_namespace::symbol` as the image's bytes.
std::string PictureSource(const ScreenImageBytes& image, std::string_view cpp_namespace,
                          std::string_view symbol, std::string_view source_name);

}  // namespace vel3::tools
