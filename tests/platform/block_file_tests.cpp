// Reading files of raw bytes, into memory and straight into video memory.

#include <array>
#include <string>

#include "platform/block_file.h"
#include "platform/io_result.h"
#include "platform/program.h"
#include "platform_test_machine.h"

namespace vel3::platform::testing {
namespace {

using BlockFileTest = PlatformTest;

// Counts up from `first` and wraps after 255, so byte i of a file has the value (first + i) modulo
// 256 and tells its own position.
std::string Bytes(std::size_t count, std::uint8_t first) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i)
    bytes += static_cast<char>(first + i);
  return bytes;
}

TEST_F(BlockFileTest, ReadsWholeBlocksUntilTheEnd) {
  WriteFile("rows.bin", Bytes(320, 0));
  Run([&] {
    BlockFile f;
    OpenBlock(f, "rows.bin");
    EXPECT_EQ(FetchIoResult(), 0);
    EXPECT_EQ(f.record_size, 1);
    std::array<std::uint8_t, 160> row{};
    EXPECT_FALSE(BlockEof(f));
    ReadBlock(f, row.data(), 160);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[159], 159);
    EXPECT_FALSE(BlockEof(f));
    ReadBlock(f, row.data(), 160);
    EXPECT_EQ(row[0], 160);
    // The file is exactly two blocks long, and its end is known right after the second without
    // another read that has to fail.
    EXPECT_TRUE(BlockEof(f));
    CloseBlock(f);
    EXPECT_EQ(FetchIoResult(), 0);
  });
}

TEST_F(BlockFileTest, AShortReadStoresWhatCameAndSetsResult100) {
  WriteFile("short.bin", Bytes(100, 1));
  Run([&] {
    BlockFile f;
    OpenBlock(f, "short.bin");
    std::array<std::uint8_t, 160> row{};
    // Marks the buffer, so that row[100], the first byte the file could not supply, shows whether
    // the read touched more than the 100 bytes it got.
    row.fill(0xEE);
    ReadBlock(f, row.data(), 160);
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[99], 100);
    EXPECT_EQ(row[100], 0xEE);
    EXPECT_TRUE(BlockEof(f));
    EXPECT_EQ(FetchIoResult(), kIoShortBlockRead);
  });
}

TEST_F(BlockFileTest, TheCheckAfterAShortReadIsRuntimeError100) {
  WriteFile("Ulkan.Bin", Bytes(100, 1));
  const int exit_code = Run([&] {
    BlockFile f;
    OpenBlock(f, "Ulkan.Bin");
    std::array<std::uint8_t, 160> row{};
    ReadBlock(f, row.data(), 160);
    // Ends the run with the pending result as its exit code, so the line below must never be
    // reached.
    CheckIo();
    ADD_FAILURE() << "the check returned";
  });
  EXPECT_EQ(exit_code, 100);
  EXPECT_TRUE(out_.str().starts_with("Runtime error 100 at ")) << out_.str();
  EXPECT_EQ(err_.str(),
            "vel3: Ulkan.Bin: the file ended before a whole block could be read "
            "(runtime error 100)\n");
}

TEST_F(BlockFileTest, ReadsStraightIntoVideoMemory) {
  // 160 and 1040 bytes, read by two calls into neighbouring rows, use up the file exactly; the
  // third read then finds nothing.
  WriteFile("screen.bin", Bytes(1200, 3));
  Run([&] {
    BlockFile f;
    OpenBlock(f, "screen.bin");
    ReadBlock(f, VideoMemory + 8 * 160, 160);
    // More than one chunk of the way through host memory.
    ReadBlock(f, VideoMemory + 9 * 160, 1040);
    EXPECT_EQ(FetchIoResult(), 0);
    ReadBlock(f, VideoMemory, 160);
    EXPECT_EQ(FetchIoResult(), kIoShortBlockRead);
  });
  for (int i = 0; i < 1200; ++i) {
    // The expected value wraps like the file's bytes: at i = 253 it is 0 again.
    ASSERT_EQ(machine_->read8(0xB8000 + 8 * 160 + i), static_cast<std::uint8_t>(3 + i)) << i;
  }
  // The failed third read was aimed at this cell, which must still hold its blank.
  EXPECT_EQ(machine_->read8(0xB8000), 0x20);
}

TEST_F(BlockFileTest, NothingIsReadWhileAResultIsPending) {
  WriteFile("data.bin", Bytes(160, 9));
  Run([&] {
    BlockFile missing;
    // Leaves result 2 pending. The next open still works, as the read at the end shows, but until
    // the result is fetched a read stores nothing and BlockEof answers true.
    OpenBlock(missing, "missing.bin");
    BlockFile f;
    OpenBlock(f, "data.bin");
    std::array<std::uint8_t, 160> row{};
    ReadBlock(f, row.data(), 160);
    EXPECT_EQ(row[0], 0);
    EXPECT_TRUE(BlockEof(f));
    // Fetching also clears the result, which sets reading free again at the file's first byte.
    EXPECT_EQ(FetchIoResult(), 2);
    EXPECT_FALSE(BlockEof(f));
    ReadBlock(f, row.data(), 160);
    EXPECT_EQ(row[0], 9);
  });
}

TEST_F(BlockFileTest, AReadOnlyFileOpensForReading) {
  // Opening must ask for read access only; asking for write access as well would be refused for
  // this file.
  WriteFile("locked.bin", Bytes(160, 0));
  std::filesystem::permissions(folder_ / "locked.bin", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read);
  Run([&] {
    BlockFile f;
    OpenBlock(f, "locked.bin");
    EXPECT_EQ(FetchIoResult(), 0);
    EXPECT_EQ(f.state, FileState::kOpen);
  });
}

TEST_F(BlockFileTest, OpenFailuresGiveTheSystemsErrorNumber) {
  std::filesystem::create_directory(folder_ / "Dat");
  struct Case {
    std::string name;
    std::uint16_t io_result;
  };
  // DOS numbers: 2 for a file not found, 3 for a path not found, 5 for access denied, here because
  // Dat is a folder. The full path gives 3 although a folder Dat exists beside the other files.
  for (const Case& c :
       {Case{"none.bin", 2}, Case{"C:\\Velmora\\Vel3\\Dat\\Ulkan.Bin", 3}, Case{"Dat", 5}}) {
    Run([&] {
      BlockFile f;
      OpenBlock(f, Str255(c.name));
      EXPECT_EQ(FetchIoResult(), c.io_result) << c.name;
      // The first fetch has used the result up.
      EXPECT_EQ(FetchIoResult(), 0);
    });
  }
}

TEST_F(BlockFileTest, TheEmptyFileIsAtItsEndAtOnce) {
  WriteFile("empty.bin", "");
  Run([&] {
    BlockFile f;
    OpenBlock(f, "empty.bin");
    // No read is needed to find this out, and asking leaves no error behind.
    EXPECT_TRUE(BlockEof(f));
    EXPECT_EQ(FetchIoResult(), 0);
  });
}

}  // namespace
}  // namespace vel3::platform::testing
