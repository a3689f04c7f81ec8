/*
 * Builds small PSF1 fonts in memory, writes them to the test temp directory plain or gzipped, and
 * checks what ReadPsf1Font makes of them. Sound fonts must come back as 256 glyphs whose rows
 * repeat their code; faulty ones must raise FontSourceError with the path, a colon and the fault
 * as its message. The fault cases run as a parameterised suite, one test for each BadFont.
 */
#include "tools/generators/fonts/psf1_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace vel3::tools {
namespace {

constexpr int kGlyphCount = 256;

// A PSF1 file of 256 glyphs `rows` high, glyph n's rows all n, and `extra`
// bytes after them (a Unicode table, say).
std::vector<std::uint8_t> Psf1Bytes(std::uint8_t rows, int extra = 0) {
  // The PSF1 header: two magic bytes, the mode (0x02 announces a Unicode table and leaves the
  // count at 256 glyphs) and the glyph height.
  std::vector<std::uint8_t> bytes{0x36, 0x04, 0x02, rows};
  for (int code = 0; code < kGlyphCount; ++code)
    bytes.insert(bytes.end(), rows, static_cast<std::uint8_t>(code));
  bytes.insert(bytes.end(), extra, 0xFF);
  return bytes;
}

enum class Packing { kPlain, kGzip };

std::filesystem::path WriteFont(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                Packing packing) {
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
  if (packing == Packing::kGzip) {
    gzFile file = gzopen(path.c_str(), "wb");
    gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(file);
  } else {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed to a reader.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  return path;
}

TEST(Psf1Font, ReadsTheGlyphsOfPlainAndGzipFilesAlike) {
  for (Packing packing : {Packing::kPlain, Packing::kGzip}) {
    const auto glyphs = ReadPsf1Font(WriteFont("good.psf", Psf1Bytes(16, 300), packing));
    // The 300 trailing bytes would make 18 more glyphs of 16 rows, so a count taken from the
    // file's length would not be 256.
    ASSERT_EQ(glyphs.size(), 256u);
    for (int code : {0, 1, 0x41, 255}) {
      EXPECT_EQ(glyphs[code].code, code);
      EXPECT_EQ(glyphs[code].rows[0], code);
      EXPECT_EQ(glyphs[code].rows[15], code);
    }
  }
}

struct BadFont {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string fault;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes.
void PrintTo(const BadFont& font, std::ostream* out) {
  *out << font.name;
}

class Psf1FontFault : public ::testing::TestWithParam<BadFont> {};

TEST_P(Psf1FontFault, IsNamedWithTheFile) {
  const BadFont& font = GetParam();
  const std::filesystem::path path = WriteFont(font.name + ".psf.gz", font.bytes, Packing::kGzip);
  try {
    ReadPsf1Font(path);
    FAIL() << "no error";
  } catch (const FontSourceError& error) {
    EXPECT_EQ(std::string(error.what()), path.string() + ": " + font.fault);
  }
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The cut font keeps 4 + 3200 + 5 = 3209 bytes: the header, glyphs 0 to 199 whole and five rows of
// glyph 200, hence the number in its fault. Each name also becomes part of a test name and a file
// name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, Psf1FontFault,
    ::testing::Values(BadFont{"empty", {}, "not a PSF version 1 font"},
                      BadFont{
                          "psf2", {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0}, "not a PSF version 1 font"},
                      BadFont{"eight_rows", Psf1Bytes(8), "glyphs are 8 rows high, not 16"},
                      BadFont{"cut_in_glyph_200", Truncated(Psf1Bytes(16), 4 + 200 * 16 + 5),
                              "ends in glyph 200"}),
    [](const ::testing::TestParamInfo<BadFont>& info) { return info.param.name; });

TEST(Psf1Font, AMissingFileCannotBeOpened) {
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "none.psf.gz";
  EXPECT_THROW(ReadPsf1Font(path), FontSourceError);
}

}  // namespace
}  // namespace vel3::tools
