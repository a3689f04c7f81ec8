#include "tools/pack/content_source.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "tools/ansi/ansi_art.h"

namespace vel3::tools {

std::optional<ContentKind> ContentKindOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".txt")
    return ContentKind::kTextArt;
  if (extension == ".ans")
    return ContentKind::kAnsi;
  if (extension == ".bin")
    return ContentKind::kContentFile;
  return std::nullopt;
}

std::vector<TextArtRow> ConvertContentSource(const std::filesystem::path& path) {
  const std::optional<ContentKind> kind = ContentKindOf(path);
  if (kind == ContentKind::kTextArt)
    return ConvertTextArtFile(path);
  if (kind == ContentKind::kAnsi)
    return ImportAnsiFile(path).rows;
  throw TextArtError(path.string(), 0, 0,
                     "a content source is a text-art source (.txt) or ANSI art (.ans)");
}

}  // namespace vel3::tools
