#include "tools/pack/content_source.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vel3::tools {
namespace {

constexpr std::uint8_t kBlinkBit = 0x80;

// The warnings every kind of art shares: cropped columns, and cells that
// will blink although a bright background was meant.
void AddArtWarnings(int width_columns, bool bright_backgrounds, ContentSource& source) {
  if (width_columns > kRowCells) {
    source.warnings.push_back("it is " + std::to_string(width_columns) +
                              " columns wide; the left 80 are kept (crop = true)");
  }
  long blinking = 0;
  for (const TextArtRow& row : source.rows)
    blinking += BlinkingCells(row);
  if (bright_backgrounds && blinking > 0) {
    source.warnings.push_back(std::to_string(blinking) +
                              " cells have bright backgrounds, which blink in the reader "
                              "(attribute bit 7); render --ice shows the colours the artist "
                              "meant");
  }
}

void TakeRecord(std::optional<SauceRecord> sauce, int width_columns, ContentSource& source) {
  if (!sauce)
    return;
  source.title = sauce->title;
  source.author = sauce->author;
  if (width_columns <= kRowCells)
    source.sauce = std::move(sauce);
}

ContentSource FromAnsi(const std::filesystem::path& path, SourceOptions options) {
  AnsiArt art = ImportAnsiFile(path, options.wide);
  ContentSource source;
  source.rows = std::move(art.rows);
  TakeRecord(std::move(art.sauce), art.width_columns, source);
  if (art.true_colour_sequences > 0) {
    source.warnings.push_back("its " + std::to_string(art.true_colour_sequences) +
                              " 24-bit colours are drawn in the nearest of the 16 text colours");
  }
  AddArtWarnings(art.width_columns, art.bright_backgrounds, source);
  return source;
}

ContentSource FromBinary(BinaryArt art) {
  ContentSource source;
  source.rows = std::move(art.rows);
  TakeRecord(std::move(art.sauce), art.width_columns, source);
  for (const std::string& what : art.approximated) {
    source.warnings.push_back(what + " is drawn in the standard " +
                              (what == "its own font" ? "glyphs" : "colours") +
                              " (approximate = true)");
  }
  AddArtWarnings(art.width_columns, art.ice_colours, source);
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
  if (extension == ".xb")
    return ContentKind::kXBin;
  if (extension == ".bin")
    return ContentKind::kContentFile;
  return std::nullopt;
}

ContentSource ConvertContentSource(const std::filesystem::path& path, SourceOptions options) {
  const std::optional<ContentKind> kind = ContentKindOf(path);
  if (kind == ContentKind::kTextArt)
    return ContentSource{ConvertTextArtFile(path), {}, {}, {}, std::nullopt};
  if (kind == ContentKind::kAnsi)
    return FromAnsi(path, options);
  if (kind == ContentKind::kXBin)
    return FromBinary(ImportXBin(ReadArtFile(path), path.string(), options.wide, options.own));
  if (kind == ContentKind::kContentFile)
    return FromBinary(ImportBinaryText(ReadArtFile(path), path.string(), options.wide));
  throw TextArtError(path.string(), 0, 0,
                     "a content source is text art (.txt), ANSI art (.ans), XBin (.xb) or binary "
                     "text (.bin)");
}

long BlinkingCells(std::span<const std::uint8_t> cells) {
  long blinking = 0;
  for (std::size_t at = 1; at < cells.size(); at += 2)
    blinking += (cells[at] & kBlinkBit) != 0 ? 1 : 0;
  return blinking;
}

}  // namespace vel3::tools
