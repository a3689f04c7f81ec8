#include "tools/importers/art_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "tools/importers/ansi_art.h"
#include "tools/importers/binary_art.h"

namespace vel3::tools {
namespace {

struct FormatName {
  std::string_view extension;
  ArtFormat format;
};

constexpr std::array<FormatName, 4> kFormatNames{{
    {".txt", ArtFormat::kTextArt},
    {".ans", ArtFormat::kAnsi},
    {".xb", ArtFormat::kXBin},
    {".bin", ArtFormat::kBinaryText},
}};

ImportedArt ImportTextArt(std::span<const std::uint8_t> bytes, const std::string& name) {
  ImportedArt art;
  art.rows = ConvertTextArt(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
  return art;
}

}  // namespace

std::optional<ArtFormat> ArtFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FormatName& name : kFormatNames) {
    if (extension == name.extension)
      return name.format;
  }
  return std::nullopt;
}

ImportedArt ImportArt(std::span<const std::uint8_t> bytes, const std::string& name,
                      ArtFormat format, const ImportOptions& options) {
  switch (format) {
    case ArtFormat::kTextArt:
      return ImportTextArt(bytes, name);
    case ArtFormat::kAnsi:
      return ImportAnsi(bytes, name, options.wide);
    case ArtFormat::kXBin:
      return ImportXBin(bytes, name, options.wide, options.own);
    case ArtFormat::kBinaryText:
      return ImportBinaryText(bytes, name, options.wide);
  }
  throw TextArtError(name, 0, 0, "it is of no art format");
}

ImportedArt ImportArtFile(const std::filesystem::path& path, const ImportOptions& options) {
  const std::optional<ArtFormat> format = ArtFormatOf(path);
  if (!format) {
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
