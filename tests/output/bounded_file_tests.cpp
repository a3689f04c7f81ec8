// Input files read within a bound: a file is refused by its size before it is
// read, a stream as soon as it gives more, a folder or FIFO by what it is.

#include "output/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace vel3::output {
namespace {

namespace fs = std::filesystem;

TEST(BoundedFile, GivesTheBytesOrSaysWhyNot) {
  std::random_device seed;
  const fs::path folder = fs::temp_directory_path() / ("vel3-bounded-" + std::to_string(seed()));
  fs::create_directories(folder / "folder");
  std::ofstream(folder / "ten") << "0123456789";
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
  struct Case {
    fs::path path;
    AcceptedFiles accepted;
    std::optional<std::string> bytes;
    const char* fault;
  };
  const Case cases[] = {
      {folder / "ten", AcceptedFiles::kRegularOnly, "0123456789", ""},
      {folder / "ten", AcceptedFiles::kAnyReadable, "0123456789", ""},
      {folder / "folder", AcceptedFiles::kAnyReadable, std::nullopt, "it is a folder, not a file"},
      {folder / "fifo", AcceptedFiles::kRegularOnly, std::nullopt, "it is a FIFO, not a file"},
      {"/dev/zero", AcceptedFiles::kRegularOnly, std::nullopt, "it is a device, not a file"},
      {"/dev/zero", AcceptedFiles::kAnyReadable, std::nullopt,
       "it gives more than the 10 bytes it may have"},
      {folder / "missing", AcceptedFiles::kAnyReadable, std::nullopt, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const BoundedRead read = ReadBoundedFile(c.path, 10, c.accepted);
    EXPECT_EQ(read.bytes, c.bytes);
    EXPECT_EQ(read.fault, c.fault);
  }
  // One byte over the bound, by its size alone.
  std::ofstream(folder / "eleven") << "01234567890";
  EXPECT_EQ(ReadBoundedFile(folder / "eleven", 10, AcceptedFiles::kRegularOnly).fault,
            "it is 11 bytes, more than the 10 it may have");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vel3::output
