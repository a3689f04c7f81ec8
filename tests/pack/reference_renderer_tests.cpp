// The imported cells drawn by `vel3-pack render --rows all --font adapter`
// side by side with what the field's reference renderer, ansilove
// (`ansilove -c 80 -b 9`), draws from the original file: the repository's ANSI
// sources, the fixtures drawn for the import's rules, and the real scene art
// that Debian's ansilove package ships as its examples. Both draw 9x16 cells
// in the VGA font and palette, so the pictures must agree pixel for pixel,
// except where a rule of the import says otherwise; each such case says so.

#include <sys/wait.h>

#include <cstdlib>

#include <set>

#include "machine/colour_matching/nearest_colour.h"
#include "machine/text_colours.h"
#include "pack_test.h"
#include "support/png_pixels.h"
#include "tools/importers/art_import.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

// The glyphs in which the adapter's font (the 8x16 VGA font of console-data)
// differs from the IBM VGA font that ansilove draws: cells of these characters
// are compared by their colours alone. A glyph that starts to differ beyond
// these fails the comparison.
const std::set<std::uint8_t> kGlyphsOfAnotherShape{
    0x1D, 0x30, 0x4D, 0x54, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x60, 0x66, 0x6D, 0x76, 0x77,
    0x78, 0x7C, 0x7E, 0x80, 0x87, 0x8F, 0x90, 0x91, 0x9B, 0x9D, 0x9E, 0x9F, 0xA6, 0xA7,
    0xAB, 0xAC, 0xE3, 0xE4, 0xE6, 0xE8, 0xE9, 0xF1, 0xF5, 0xF6, 0xFA, 0xFC, 0xFD, 0xFE,
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

Picture ReadPicture(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    ADD_FAILURE() << "cannot read " << path;
    return picture;
  }
  png_image_free(&image);
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba = testing::ReadPngPixels(path);
  return picture;
}

// Whether a command ran and ended with status 0.
bool Ran(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

enum class Exception {
  kNone,
  // PabloDraw's 24-bit colours: ansilove draws them as they are, the import
  // in the nearest text colour; ansilove's picture is compared with its
  // colours taken to the nearest text colour, and ours with bright
  // backgrounds as ansilove draws them (--ice).
  kNearestTextColours,
  // Art wider than 80 columns: the import draws it at its SAUCE width and
  // keeps the left 80 (crop = true), so it is compared with the left 80
  // columns of ansilove drawing it 132 wide.
  kCroppedFrom132Columns,
  // iCE colours: with -i ansilove draws attribute bit 7 as a bright
  // background, as render --ice does; without it both draw the dark one.
  kIceColours,
};

struct ReferenceCase {
  std::string name;
  fs::path file;
  Exception exception = Exception::kNone;
};

void PrintTo(const ReferenceCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<ReferenceCase> Cases() {
  std::vector<ReferenceCase> cases;
  auto add = [&cases](const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> files;
    // Installations that leave out documentation have no examples.
    if (!fs::is_directory(folder))
      return;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().extension() == ".ans")
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      ReferenceCase& c = cases.emplace_back();
      c.name = prefix + "_" + file.stem().string();
      std::replace_if(
          c.name.begin(), c.name.end(),
          [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      c.file = file;
      const std::string stem = file.stem().string();
      if (stem == "true_colour")
        c.exception = Exception::kNearestTextColours;
      if (stem == "width_132")
        c.exception = Exception::kCroppedFrom132Columns;
      if (stem == "ice_colours" || stem == "bs-ansilove")
        c.exception = Exception::kIceColours;
    }
  };
  add(fs::path(VEL3_SOURCE_DIR) / "issue", "issue");
  add(fs::path(VEL3_ANSI_FIXTURES), "fixture");
  add("/usr/share/doc/ansilove/examples", "ansilove_example");
  return cases;
}

class ReferenceRenderer : public ::testing::TestWithParam<ReferenceCase> {
 protected:
  Picture Ansilove(const std::string& options) {
    const fs::path out = work_.path() / "ansilove.png";
    EXPECT_TRUE(Ran("ansilove " + options + " -b 9 -o " + Quoted(out) + " " +
                    Quoted(GetParam().file) + " >/dev/null"));
    return ReadPicture(out);
  }
  Picture Ours(const std::string& options) {
    const fs::path out = work_.path() / "ours.png";
    EXPECT_TRUE(Ran(std::string(VEL3_PACK) + " render --rows all --font adapter " + options + " " +
                    Quoted(GetParam().file) + " " + Quoted(out) + " >/dev/null 2>&1"));
    return ReadPicture(out);
  }

  IssueFolder work_;
};

std::uint32_t PixelAt(const Picture& picture, int x, int y, bool nearest_colours) {
  const std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  machine::Rgb colour{pixel[0], pixel[1], pixel[2]};
  if (nearest_colours)
    colour = machine::kDefaultTextColours[machine::NearestTextColour(colour)];
  return static_cast<std::uint32_t>(colour.red << 16 | colour.green << 8 | colour.blue);
}

// The pixels of one cell, or only the colours among them when `colours_only`.
std::vector<std::uint32_t> CellPixels(const Picture& picture, int column, int row,
                                      bool nearest_colours, bool colours_only) {
  std::vector<std::uint32_t> pixels;
  for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
    for (int x = column * kCellWidth; x < (column + 1) * kCellWidth; ++x)
      pixels.push_back(PixelAt(picture, x, y, nearest_colours));
  }
  if (colours_only) {
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  }
  return pixels;
}

// The cells (column, row from 1) that differ, the first few of them named.
std::string DifferingCells(const Picture& ours, const Picture& reference,
                           const std::vector<tools::TextArtRow>& rows, bool nearest_colours) {
  int differing = 0;
  std::string named;
  for (int row = 0; row < ours.height / kCellHeight; ++row) {
    for (int column = 0; column < ours.width / kCellWidth; ++column) {
      const std::uint8_t character =
          row < static_cast<int>(rows.size()) ? rows[row][column * 2] : ' ';
      const bool colours_only = kGlyphsOfAnotherShape.contains(character);
      if (CellPixels(ours, column, row, false, colours_only) !=
              CellPixels(reference, column, row, nearest_colours, colours_only) &&
          ++differing <= 5) {
        named += " (" + std::to_string(column + 1) + ", " + std::to_string(row + 1) + ")";
      }
    }
  }
  return differing == 0 ? "" : std::to_string(differing) + " cells differ:" + named;
}

TEST_P(ReferenceRenderer, DrawsTheCellsAnsiloveDraws) {
  const ReferenceCase& c = GetParam();
  std::vector<std::pair<std::string, std::string>> runs;  // ansilove's options, ours
  switch (c.exception) {
    case Exception::kNone:
      runs = {{"-c 80", ""}};
      break;
    case Exception::kNearestTextColours:
      runs = {{"-c 80", "--ice"}};
      break;
    case Exception::kCroppedFrom132Columns:
      runs = {{"-c 132", ""}};
      break;
    case Exception::kIceColours:
      runs = {{"-c 80", ""}, {"-c 80 -i", "--ice"}};
      break;
  }
  const std::vector<tools::TextArtRow> rows =
      tools::ImportArtFile(c.file, {.wide = tools::WideArt::kCrop}).rows;
  for (const auto& [ansilove_options, our_options] : runs) {
    const Picture reference = Ansilove(ansilove_options);
    const Picture ours = Ours(our_options);
    ASSERT_EQ(ours.width, 80 * kCellWidth);
    ASSERT_EQ(ours.height, reference.height) << "the two disagree on the number of rows";
    ASSERT_GE(reference.width, ours.width);
    EXPECT_EQ(DifferingCells(ours, reference, rows, c.exception == Exception::kNearestTextColours),
              "")
        << "ansilove " << ansilove_options << ", render " << our_options;
  }
}

INSTANTIATE_TEST_SUITE_P(SceneArt, ReferenceRenderer, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace vel3::pack_tests
