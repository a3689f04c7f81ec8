#include <gtest/gtest.h>

#include "tools/textart/text_art.h"

namespace vel3::tools::fixtures {
extern const ScreenImageBytes kTestPicture;
}  // namespace vel3::tools::fixtures

namespace vel3::tools {
namespace {

// vel3_compile_picture built kTestPicture from the fixture at build time.
TEST(CompiledPicture, HoldsTheImageOfItsSource) {
  const std::string path = VEL3_TEXTART_FIXTURES "/picture.txt";
  const ScreenImageBytes expected = BuildScreenImage(ConvertTextArtFile(path), path);
  EXPECT_EQ(fixtures::kTestPicture, expected);
  EXPECT_EQ(fixtures::kTestPicture[kScreenImageHeaderBytes], 0xDA);
}

}  // namespace
}  // namespace vel3::tools
