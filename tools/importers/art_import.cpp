/*
 * Chooses an importer by file extension and returns its result in one common shape. ImportArtFile
 * finds the format, reads the whole file and passes both to ImportArt, which calls the reader for
 * that format. Callers that already hold the bytes can start at ImportArt and name the format
 * themselves.
 */
#include "tools/importers/art_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "tools/importers/ansi_art.h"
#include "tools/importers/binary_art.h"

namespace vel3::tools {
namespace {

// The extension that names each format.
struct Format {
  ArtFormat format;
  std::string_view extension;
};

// Extensions are stored in lower case with their dot, since ArtFormatOf lowers the path's own
// before comparing.
constexpr std::array<Format, 4> kFormats{{
    {ArtFormat::kTextArt, ".txt"},
    {ArtFormat::kAnsi, ".ans"},
    {ArtFormat::kXBin, ".xb"},
    {ArtFormat::kBinaryText, ".bin"},
}};

}  // namespace

std::optional<ArtFormat> ArtFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Format& format : kFormats) {
    if (extension == format.extension)
      return format.format;
  }
  return std::nullopt;
}

ImportedArt ImportArt(std::span<const std::uint8_t> bytes, const std::string& name,
                      ArtFormat format, const ImportOptions& options) {
  switch (format) {
    case ArtFormat::kTextArt: {
      // Only the rows are filled; the SAUCE record stays empty, the width stays 80 and the options
      // have no effect.
      ImportedArt art;
      art.rows = ConvertTextArt(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
      return art;
    }
    case ArtFormat::kAnsi:
      return ImportAnsi(bytes, name, options.wide);
    case ArtFormat::kXBin:
      return ImportXBin(bytes, name, options.wide, options.own);
    case ArtFormat::kBinaryText:
      return ImportBinaryText(bytes, name, options.wide);
  }
  // Reached only by a value outside the enum, as every case returns.
  throw std::invalid_argument("no such art format");
}

ImportedArt ImportArtFile(const std::filesystem::path& path, const ImportOptions& options) {
  const std::optional<ArtFormat> format = ArtFormatOf(path);
  if (!format) {
    // Line and column 0 stand for an error without a place.
    throw TextArtError(path.string(), 0, 0,
                       "a content source is text art (.txt), ANSI art (.ans), XBin (.xb) or "
                       "binary text (.bin)");
  }
  return ImportArt(ReadArtFile(path), path.string(), *format, options);
}

std::vector<std::uint8_t> ReadArtFile(const std::filesystem::path& path) {
  const std::string bytes = ReadSourceFile(path);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace vel3::tools
