#include "tools/generators/fonts/psf1_font.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vel3::tools {

namespace {

constexpr std::array<std::uint8_t, 2> kPsf1Magic{0x36, 0x04};
constexpr int kHeaderBytes = 4;
constexpr int kGlyphCount = 256;

struct GzipFileCloser {
  // unique_ptr calls this only for a handle that is not null, so the throws after a successful
  // open still close the file.
  void operator()(gzFile file) const { gzclose(file); }
};

}  // namespace

std::vector<Glyph> ReadPsf1Font(const std::filesystem::path& path) {
  const std::string name = path.string();
  // gzopen reads files that are not compressed as they are.
  std::unique_ptr<gzFile_s, GzipFileCloser> file(gzopen(name.c_str(), "rb"));
  if (!file) {
    throw FontSourceError(name, 0, "cannot open");
  }
  std::array<std::uint8_t, kHeaderBytes> header{};
  // gzread returns fewer bytes at an early end and -1 on an error, so one comparison catches both.
  if (gzread(file.get(), header.data(), header.size()) != kHeaderBytes ||
      header[0] != kPsf1Magic[0] || header[1] != kPsf1Magic[1]) {
    throw FontSourceError(name, 0, "not a PSF version 1 font");
  }
  if (header[3] != kGlyphRows) {
    throw FontSourceError(name, 0,
                          "glyphs are " + std::to_string(header[3]) + " rows high, not 16");
  }
  std::vector<Glyph> glyphs(kGlyphCount);
  for (int code = 0; code < kGlyphCount; ++code) {
    Glyph& glyph = glyphs[code];
    glyph.code = code;
    if (gzread(file.get(), glyph.rows.data(), kGlyphRows) != kGlyphRows) {
      throw FontSourceError(name, 0, "ends in glyph " + std::to_string(code));
    }
  }
  return glyphs;
}

}  // namespace vel3::tools
