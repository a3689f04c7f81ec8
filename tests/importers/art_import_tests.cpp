/*
 * Checks the entry that chooses an importer by format against the importers themselves. The
 * extension of a path gives the format, and the import must then equal a direct call of that
 * format's reader on the same bytes, so the tests spell out no cell values of their own. A path
 * without a format must end in a TextArtError that carries the file.
 */
#include "tools/importers/art_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/importers/ansi_art.h"
#include "tools/importers/binary_art.h"

namespace vel3::tools {
namespace {

const std::filesystem::path kFixtures = VEL3_ANSI_FIXTURES;

TEST(ArtImport, TheFormatComesFromTheExtensionInAnyCase) {
  struct Case {
    const char* name;
    // nullopt means no format: "ans" has no extension at all, and "art.ansi" has one that merely
    // begins like a known one.
    std::optional<ArtFormat> format;
  };
  for (const Case& c : {
           Case{"notes.txt", ArtFormat::kTextArt},
           Case{"LOGO.ANS", ArtFormat::kAnsi},
           Case{"art.Xb", ArtFormat::kXBin},
           Case{"Tarq1.Bin", ArtFormat::kBinaryText},
           Case{"art.ansi", std::nullopt},
           Case{"ans", std::nullopt},
           Case{"picture.png", std::nullopt},
       }) {
    EXPECT_EQ(ArtFormatOf(c.name), c.format) << c.name;
  }
}

// A file imports as its format's reader imports its bytes.
TEST(ArtImport, AFileIsReadByItsFormatsReader) {
  const ImportOptions approximate{.wide = WideArt::kCrop, .own = OwnLook::kApproximate};
  for (const char* fixture : {"sauce_credits.ans", "width_132.ans", "custom_palette.xb"}) {
    const std::filesystem::path path = kFixtures / fixture;
    const std::vector<std::uint8_t> bytes = ReadArtFile(path);
    // Two readers are told apart here, so a fixture of a third format would go to ImportXBin and
    // needs a branch of its own.
    const ImportedArt expected =
        ArtFormatOf(path) == ArtFormat::kAnsi
            ? ImportAnsi(bytes, path.string(), WideArt::kCrop)
            : ImportXBin(bytes, path.string(), WideArt::kCrop, OwnLook::kApproximate);
    const ImportedArt art = ImportArtFile(path, approximate);
    EXPECT_EQ(art.rows, expected.rows) << fixture;
    EXPECT_EQ(art.width_columns, expected.width_columns) << fixture;
    EXPECT_EQ(art.sauce.has_value(), expected.sauce.has_value()) << fixture;
    EXPECT_EQ(art.approximated, expected.approximated) << fixture;
  }
}

TEST(ArtImport, TextArtAndBinaryTextComeThroughTheSameEntry) {
  const std::string text = "hello";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const ImportedArt art = ImportArt(bytes, "hello.txt", ArtFormat::kTextArt);
  EXPECT_EQ(art.rows, ConvertTextArt(text, "hello.txt"));
  EXPECT_FALSE(art.sauce.has_value());

  // 160 bytes make one row of 80 two-byte cells, so kRefuse has no extra width to refuse.
  const std::vector<std::uint8_t> cells(160, 'c');
  EXPECT_EQ(ImportArt(cells, "c.bin", ArtFormat::kBinaryText).rows,
            ImportBinaryText(cells, "c.bin", WideArt::kRefuse).rows);
}

TEST(ArtImport, AFileOfNoFormatIsRefusedByName) {
  try {
    ImportArtFile(kFixtures / "README.md");
    // Without this the test would pass when nothing is thrown, since the checks sit in the catch
    // block.
    ADD_FAILURE() << "README.md imported";
  } catch (const TextArtError& error) {
    EXPECT_EQ(error.file(), (kFixtures / "README.md").string());
    EXPECT_NE(error.message().find("ANSI art (.ans)"), std::string::npos) << error.message();
  }
}

}  // namespace
}  // namespace vel3::tools
