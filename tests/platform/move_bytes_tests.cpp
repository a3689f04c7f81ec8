// MoveBytes between ordinary memory and video memory, overlapping or not.

#include <array>
#include <numeric>

#include "platform/move_bytes.h"
#include "platform_test_machine.h"

namespace vel3::platform::testing {
namespace {

using MoveBytesTest = PlatformTest;

// Gives 1 to 8, all different and nonzero, so a lost, repeated or displaced byte shows up against
// the zero filler.
std::array<std::uint8_t, 8> Sequence() {
  std::array<std::uint8_t, 8> bytes{};
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  return bytes;
}

TEST_F(MoveBytesTest, OverlappingMovesInVideoMemoryCopyTheBytesAsTheyWere) {
  struct Case {
    std::uint32_t from, to;
    std::array<std::uint8_t, 12> expected;
  };
  const Case cases[] = {
      // Two bytes up: the source's own tail must not be read back already moved.
      {0, 2, {1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0}},
      {2, 0, {3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Run([&] {
      const std::array<std::uint8_t, 8> bytes = Sequence();
      const VideoPointer base = VideoMemory + 20000;
      // Bytes 8 to 11 are cleared as well, because video memory may hold something there and all
      // twelve bytes are compared.
      for (std::uint32_t i = 0; i < 12; ++i)
        base[i] = i < 8 ? bytes[i] : 0;
      // The argument order is source, destination, count, the reverse of memmove's first two.
      MoveBytes(base + c.from, base + c.to, 8);
      for (std::uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(base[i], c.expected[i]) << "from " << c.from << " to " << c.to << " at " << i;
      }
    });
  }
}

// The same two overlaps on plain pointers. Moving down leaves the old 7 and 8 behind at the end,
// since only the eight destination bytes are written.
TEST_F(MoveBytesTest, OverlappingMovesInOrdinaryMemory) {
  std::array<std::uint8_t, 10> up{1, 2, 3, 4, 5, 6, 7, 8, 0, 0};
  MoveBytes(up.data(), up.data() + 2, 8);
  EXPECT_EQ(up, (std::array<std::uint8_t, 10>{1, 2, 1, 2, 3, 4, 5, 6, 7, 8}));
  std::array<std::uint8_t, 10> down{0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  MoveBytes(down.data() + 2, down.data(), 8);
  EXPECT_EQ(down, (std::array<std::uint8_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 7, 8}));
}

// 7 and 256 share no factor, so the pattern i * 7 repeats only after 256 bytes, and a copy
// displaced by less than that cannot match.
TEST_F(MoveBytesTest, APictureGoesIntoVideoMemoryAndComesBack) {
  std::array<std::uint8_t, 4000> picture{};
  for (std::size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<std::uint8_t>(i * 7);
  std::array<std::uint8_t, 4000> back{};
  // A guard byte directly behind the picture: 8000 + 4000 = 12000 is the first offset the move
  // must leave alone.
  machine_->write8(0xB8000 + 12000, 0x5A);
  Run([&] {
    MoveBytes(picture.data(), VideoMemory + 8000, 4000);
    MoveBytes(VideoMemory + 8000, back.data(), 4000);
  });
  EXPECT_EQ(back, picture);
  // Read through the machine, not through VideoMemory, so that equal mistakes on the way in and
  // out cannot cancel each other.
  EXPECT_EQ(machine_->read8(0xB8000 + 8000 + 3999), picture[3999]);
  EXPECT_EQ(machine_->read8(0xB8000 + 12000), 0x5A);
}

TEST_F(MoveBytesTest, VideoBytesReadAndWriteThroughTheMachine) {
  Run([&] {
    VideoMemory[0] = 'A';
    VideoMemory[1] = 0x4E;
    // Both sides are video bytes here, so this is a read from the machine followed by a write to
    // it.
    VideoMemory[2] = VideoMemory[0];
    EXPECT_EQ(VideoMemory[2], 'A');
    EXPECT_EQ((VideoMemory + 1)[0], 0x4E);
  });
  EXPECT_EQ(CellAt(1, 1), (Cell{'A', 0x4E}));
  EXPECT_EQ(CellAt(2, 1).character, 'A');
}

}  // namespace
}  // namespace vel3::platform::testing
