#include "tools/pack/content_source.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vel3::tools {
namespace {

constexpr std::uint8_t kBlinkBit = 0x80;

ContentSource FromAnsi(const std::filesystem::path& path, SourceOptions options) {
  AnsiArt art = ImportAnsiFile(path, options.wide);
  ContentSource source;
  source.rows = std::move(art.rows);
  if (art.sauce) {
    source.title = art.sauce->title;
    source.author = art.sauce->author;
  }
  if (art.width_columns > kRowCells) {
    source.warnings.push_back("it is " + std::to_string(art.width_columns) +
                              " columns wide; the left 80 are kept (crop = true)");
  }
  if (art.true_colour_sequences > 0) {
    source.warnings.push_back("its " + std::to_string(art.true_colour_sequences) +
                              " 24-bit colours are drawn in the nearest of the 16 text colours");
  }
  long blinking = 0;
  for (const TextArtRow& row : source.rows)
    blinking += BlinkingCells(row);
  if (art.bright_backgrounds && blinking > 0) {
    source.warnings.push_back(std::to_string(blinking) +
                              " cells have bright backgrounds, which blink in the reader "
                              "(attribute bit 7); render --ice shows the colours the artist "
                              "meant");
  }
  return source;
}

}  // namespace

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

ContentSource ConvertContentSource(const std::filesystem::path& path, SourceOptions options) {
  const std::optional<ContentKind> kind = ContentKindOf(path);
  if (kind == ContentKind::kTextArt)
    return ContentSource{ConvertTextArtFile(path), {}, {}, {}};
  if (kind == ContentKind::kAnsi)
    return FromAnsi(path, options);
  throw TextArtError(path.string(), 0, 0,
                     "a content source is a text-art source (.txt) or ANSI art (.ans)");
}

long BlinkingCells(std::span<const std::uint8_t> cells) {
  long blinking = 0;
  for (std::size_t at = 1; at < cells.size(); at += 2)
    blinking += (cells[at] & kBlinkBit) != 0 ? 1 : 0;
  return blinking;
}

}  // namespace vel3::tools
