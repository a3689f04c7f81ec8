#include "tools/importers/art_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "tools/importers/ansi_art.h"
#include "tools/importers/binary_art.h"

namespace vel3::tools {
namespace {

using Reader = ImportedArt (*)(std::span<const std::uint8_t> bytes, const std::string& name,
                               const ImportOptions& options);

ImportedArt ReadTextArt(std::span<const std::uint8_t> bytes, const std::string& name,
                        const ImportOptions&) {
  ImportedArt art;
  art.rows = ConvertTextArt(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
  return art;
}

ImportedArt ReadAnsi(std::span<const std::uint8_t> bytes, const std::string& name,
                     const ImportOptions& options) {
  return ImportAnsi(bytes, name, options.wide);
}

ImportedArt ReadXBin(std::span<const std::uint8_t> bytes, const std::string& name,
                     const ImportOptions& options) {
  return ImportXBin(bytes, name, options.wide, options.own);
}

ImportedArt ReadBinaryText(std::span<const std::uint8_t> bytes, const std::string& name,
                           const ImportOptions& options) {
  return ImportBinaryText(bytes, name, options.wide);
}

// Every format: the extension that names it and its reader, in the order of
// ArtFormat, which indexes the table.
struct Format {
  ArtFormat format;
  std::string_view extension;
  Reader read;
};

constexpr std::array<Format, 4> kFormats{{
    {ArtFormat::kTextArt, ".txt", ReadTextArt},
    {ArtFormat::kAnsi, ".ans", ReadAnsi},
    {ArtFormat::kXBin, ".xb", ReadXBin},
    {ArtFormat::kBinaryText, ".bin", ReadBinaryText},
}};

constexpr bool InFormatOrder() {
  for (std::size_t at = 0; at < kFormats.size(); ++at) {
    if (static_cast<std::size_t>(kFormats[at].format) != at)
      return false;
  }
  return true;
}
static_assert(InFormatOrder());

}  // namespace

std::optional<ArtFormat> ArtFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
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
  return kFormats[static_cast<std::size_t>(format)].read(bytes, name, options);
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
