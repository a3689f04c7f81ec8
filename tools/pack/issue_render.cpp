#include "tools/pack/issue_render.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "machine/frame.h"
#include "shell/section_table.h"
#include "tools/pack/content_source.h"
#include "tools/pack/index_file.h"
#include "tools/pack/issue_folder.h"
#include "tools/textart/render.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

constexpr int kPixelBytes = 4;
constexpr int kCellHeight = 16;
constexpr int kScreenRows = 25;
constexpr int kSheetColumns = 5;
constexpr int kGapPixels = 8;
constexpr int kTileWidth = machine::kFrameWidth / 2;
constexpr int kTileHeight = machine::kFrameHeight / 2;
// A label is one text row, as wide as a tile: 40 cells of 9 dots, 16 lines.
constexpr int kLabelCells = kTileWidth / 9;
constexpr int kLabelHeight = 16;
// White on blue, the label of each tile.
constexpr std::uint8_t kLabelAttribute = 0x1F;
constexpr std::uint8_t kSheetGrey = 0x20;

// The views borrow their characters from the section table and the content file table, so an entry
// must not outlive those.
struct SheetEntry {
  std::string_view key;
  int item = 0;
  std::string_view file_name;
};

// Items count from 1 up to the section's total. Each of them must have a name in the content file
// table, as the lookup is taken to succeed.
std::vector<SheetEntry> IssueEntries() {
  std::vector<SheetEntry> entries;
  for (const shell::SectionRow& row : shell::SectionTable) {
    for (int item = 1; item <= row.total; ++item)
      entries.push_back({row.key, item, *ContentFileNameOf(row.key, item)});
  }
  return entries;
}

// Even bytes of a row hold characters and odd bytes their attributes. Text past 40 cells is cut,
// because a tile is 360 pixels wide and a cell takes 9. The attribute goes into the whole row, so
// that a short label still has its colour across the tile.
TextArtRow LabelRow(std::string_view text) {
  TextArtRow row = kBlankRow;
  for (int cell = 0; cell < kRowCells; ++cell) {
    if (cell < static_cast<int>(text.size()) && cell < kLabelCells)
      row[2 * cell] = static_cast<std::uint8_t>(text[cell]);
    row[2 * cell + 1] = kLabelAttribute;
  }
  return row;
}

// Pixels lie row by row without padding: in a picture 720 wide, (2, 1) is pixel 722 and starts at
// byte 2888. Nothing checks the range, so callers must keep x and y inside the picture.
std::uint8_t* PixelAt(Picture& picture, int x, int y) {
  return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * kPixelBytes];
}
const std::uint8_t* PixelAt(const Picture& picture, int x, int y) {
  return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * kPixelBytes];
}

// The top-left width x height pixels of `from`, at (x, y) of `to`.
void CopyCorner(const Picture& from, int width, int height, Picture& to, int x, int y) {
  // Copied line by line, as the two pictures differ in width. The rectangle must fit in both.
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* source = PixelAt(from, 0, row);
    std::copy(source, source + width * kPixelBytes, PixelAt(to, x, y + row));
  }
}

// `from` at half its width and height, each pixel the mean of four, at (x, y).
void CopyHalved(const Picture& from, Picture& to, int x, int y) {
  // Target pixel (3, 1) takes the source pixels (6, 2), (7, 2), (6, 3) and (7, 3). An odd last row
  // or column would be left out.
  for (int row = 0; row < from.height / 2; ++row) {
    for (int column = 0; column < from.width / 2; ++column) {
      std::uint8_t* target = PixelAt(to, x + column, y + row);
      for (int channel = 0; channel < kPixelBytes; ++channel) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx)
            sum += PixelAt(from, 2 * column + dx, 2 * row + dy)[channel];
        }
        // Adding 2 rounds to the nearest value: two channels of 255 and two of 0 sum to 510 and
        // give 128, not 127. The largest sum, 1020, still gives 255.
        target[channel] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
}

// Room for `bytes` in `pixels`, its memory mapped in one go: a picture's
// pages are all written at once, and faulting them in one at a time would
// cost more than drawing them. Without the kernel's help (before Linux 5.14)
// they are faulted in as they are written.
void ReserveMapped(std::vector<std::uint8_t>& pixels, std::size_t bytes) {
  // Reserved first, so that the address is fixed: a later resize to at most this size stays in the
  // same memory.
  pixels.reserve(bytes);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(pixels.data());
  // Only pages wholly inside the buffer count, since madvise needs an aligned start and the pages
  // at the ends may be shared with other data. With pages of 4096, a buffer of 10000 bytes at 4100
  // gives 8192 to 12288, one page.
  const std::uintptr_t first_page = (start + page - 1) / page * page;
  const std::uintptr_t end_page = (start + bytes) / page * page;
  // A small buffer may cover no whole page; the end can then lie below the start, and the unsigned
  // difference would be huge.
  if (end_page > first_page) {
    madvise(reinterpret_cast<void*>(first_page), end_page - first_page, MADV_POPULATE_WRITE);
  }
}

// Rounds up, so that a partly filled screen counts: 25 rows take one screen, 26 take two.
int ScreensFor(int drawn) {
  return (drawn + kScreenRows - 1) / kScreenRows;
}

// The rows of screen `screen`, from its first; none past the end of `rows`.
std::span<const TextArtRow> ScreenRows(std::span<const TextArtRow> rows, int screen) {
  // Of 59 rows, screen 2 starts at row 50 and gets 9. Screen 3 would start at 75, past the end,
  // where subspan is undefined, so the start is held at 59 and the span is empty.
  return rows.subspan(std::min(rows.size(), static_cast<std::size_t>(screen) * kScreenRows));
}

// A screen of `rows` (blank where they end first) through the adapter.
Picture RenderScreenIn(std::span<const TextArtRow> rows, RenderFont font) {
  // The pages are mapped before the resize, which is the first to write to them.
  Picture picture{machine::kFrameWidth, machine::kFrameHeight, {}};
  ReserveMapped(picture.rgba, machine::kFrameBytes);
  picture.rgba.resize(machine::kFrameBytes);
  RenderTextArt(rows, font, machine::FramePixels(picture.rgba.data(), machine::kFrameBytes));
  return picture;
}

// Never less than 1, so that empty content still gives a picture, one blank row high. A count
// asked for is kept even when it exceeds the content.
int RowsDrawn(const std::vector<TextArtRow>& rows, const RenderOptions& options) {
  return options.rows > 0 ? options.rows : std::max(1, static_cast<int>(rows.size()));
}

}  // namespace

std::vector<TextArtRow> ContentFileRows(const fs::path& path, Findings& findings) {
  const output::BoundedRead read = ReadIssueFile(path, kMostContentFileBytes);
  if (!read.bytes)
    throw TextArtError(path.string(), 0, 0, "cannot read: " + read.fault);
  const std::string& bytes = *read.bytes;
  std::vector<TextArtRow> rows(bytes.size() / kRowBytes);
  for (std::size_t row = 0; row < rows.size(); ++row)
    std::copy_n(bytes.begin() + row * kRowBytes, kRowBytes, rows[row].begin());
  if (bytes.size() % kRowBytes != 0) {
    findings.warning(path.string(), 0, 0,
                     "the " + std::to_string(bytes.size() % kRowBytes) +
                         " bytes of a partial row at the end are not drawn");
  }
  return rows;
}

std::vector<TextArtRow> RenderableRows(const fs::path& file, Findings& findings) {
  const std::optional<ArtFormat> format = ArtFormatOf(file);
  if (format == ArtFormat::kBinaryText)
    return ContentFileRows(file, findings);
  if (!format) {
    throw TextArtError(
        file.string(), 0, 0,
        "draws content files and binary text (.bin), text art (.txt), ANSI art (.ans) and "
        "XBin (.xb)");
  }
  ContentSource source =
      ConvertContentSource(file, {.wide = WideArt::kCrop, .own = OwnLook::kApproximate});
  for (std::string& warning : source.warnings)
    findings.warning(file.string(), 0, 0, std::move(warning));
  return std::move(source.rows);
}

IndexedPicture RenderRows(const std::vector<TextArtRow>& rows, const RenderOptions& options) {
  const int drawn = RowsDrawn(rows, options);
  const int screens = ScreensFor(drawn);
  IndexedPicture picture;
  picture.width = machine::kFrameWidth;
  picture.height = drawn * kCellHeight;
  // A screen of 25 rows at a time, each drawn straight into its place.
  ReserveMapped(picture.indices, screens * machine::kFramePixelCount);
  // The adapter fills whole screens, so the buffer is larger than the picture at first: 59 rows
  // take three screens, 1200 lines.
  picture.indices.resize(screens * machine::kFramePixelCount);
  machine::IndexedColours colours{};
  for (int screen = 0; screen < screens; ++screen) {
    // Every screen is set up alike: their colours are the same.
    colours = RenderTextArtIndices(
        ScreenRows(rows, screen), options.font,
        machine::FrameIndices(picture.indices.data() + screen * machine::kFramePixelCount,
                              machine::kFramePixelCount),
        options.bit7);
  }
  // Cuts off the lines below the last row asked for: 59 rows keep 944 lines.
  picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
  // At least one row is drawn, so the loop has run and the colours are set.
  picture.colours.assign(colours.begin(), colours.end());
  return picture;
}

std::string RenderedRows(const std::vector<TextArtRow>& rows, const RenderOptions& options) {
  const long drawn = RowsDrawn(rows, options);
  const long held = static_cast<long>(rows.size());
  if (held == 0)
    return Counted(drawn, "blank row", "blank rows");
  if (drawn < held)
    return (drawn == 1 ? "row 1" : "rows 1-" + std::to_string(drawn)) + " of " +
           std::to_string(held);
  const std::string own = held == 1 ? "its only row" : "all " + Counted(held, "row", "rows");
  return drawn == held ? own : own + " and " + Counted(drawn - held, "blank row", "blank rows");
}

std::string RenderedLook(const RenderOptions& options) {
  std::string text = options.font == RenderFont::kMagazine ? "in the magazine's font"
                                                           : "in the adapter's own font";
  text += options.bit7 == AttributeBit7::kBlink
              ? ", blinking cells in the phase that shows their characters"
              : ", attribute bit 7 as bright backgrounds (iCE colours)";
  return text;
}

Picture RenderScreen(const std::vector<TextArtRow>& rows) {
  return RenderScreenIn(rows, RenderFont::kMagazine);
}

Picture ContactSheet(const fs::path& folder, Findings& findings) {
  // The sheet draws the content files by the reader's table; an index that
  // stands there but cannot be read (a folder, a FIFO) stops the magazine
  // all the same.
  fs::path index_path;
  if (ResolveIssueFile(folder, kIndexName, index_path) == machine::DosError::kNone) {
    if (const output::BoundedRead read = ReadIssueFile(index_path, kMostIndexBytes); !read.bytes)
      findings.error(index_path.string(), 0, 0, "the index cannot be read: " + read.fault);
  }
  const std::vector<SheetEntry> entries = IssueEntries();
  const int sheet_rows = (static_cast<int>(entries.size()) + kSheetColumns - 1) / kSheetColumns;
  Picture sheet;
  sheet.width = kSheetColumns * kTileWidth + (kSheetColumns + 1) * kGapPixels;
  sheet.height = sheet_rows * (kLabelHeight + kTileHeight) + (sheet_rows + 1) * kGapPixels;
  sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * sheet.height * kPixelBytes);
  for (std::size_t pixel = 0; pixel < sheet.rgba.size(); pixel += kPixelBytes) {
    std::fill_n(sheet.rgba.begin() + pixel, 3, kSheetGrey);
    sheet.rgba[pixel + 3] = 0xFF;
  }

  for (std::size_t index = 0; index < entries.size(); ++index) {
    const SheetEntry& entry = entries[index];
    const int x = kGapPixels + static_cast<int>(index % kSheetColumns) * (kTileWidth + kGapPixels);
    const int y = kGapPixels + static_cast<int>(index / kSheetColumns) *
                                   (kLabelHeight + kTileHeight + kGapPixels);
    std::string label = std::string(entry.key) + " " + std::to_string(entry.item) + "  " +
                        std::string(entry.file_name);
    std::vector<TextArtRow> rows;
    if (const std::optional<fs::path> path = FindIssueFile(folder, entry.file_name)) {
      rows = ContentFileRows(*path, findings);
    } else {
      label += "  (missing)";
      findings.error((folder / entry.file_name).string(), 0, 0, "the content file is missing");
    }
    // Labels are the editors' and read best in the adapter's own letters.
    const TextArtRow label_row = LabelRow(label);
    CopyCorner(RenderScreenIn({&label_row, 1}, RenderFont::kAdapter), kTileWidth, kLabelHeight,
               sheet, x, y);
    CopyHalved(RenderScreen(rows), sheet, x, y + kLabelHeight);
  }
  return sheet;
}

}  // namespace vel3::tools
