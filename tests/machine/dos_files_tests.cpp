// DOS file services on host folders: names, paths and drives, the error
// numbers of an open, and reading, sizing and closing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_machine.h"

namespace vel3::machine::testing {
namespace {

namespace fs = std::filesystem;

// Builds a folder tree for each test and removes it afterwards. The folder mag serves as the
// current directory and drive-c as an optional C: drive; both sit under one root, so that a file
// can lie outside mag and still belong to the test.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    root_ = fs::temp_directory_path() /
            ("vel3-dos-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted process with the same id may have left; create_symlink below
    // throws if its link already exists.
    fs::remove_all(root_);
    fs::create_directories(root_ / "mag" / "Art");
    fs::create_directories(root_ / "drive-c" / "Velmora" / "Vel3" / "Dat");
    Write("mag/Vel3.Dat", "index");
    Write("mag/Art/Piece.Bin", std::string(300, 'p'));
    Write("mag/Locked.Bin", "locked");
    // The permissions are replaced, not added to, which leaves 0440. With no write bit, the two
    // Locked.Bin rows of the open test differ only by their mode.
    fs::permissions(root_ / "mag" / "Locked.Bin", fs::perms::owner_read | fs::perms::group_read);
    Write("drive-c/Velmora/Vel3/Dat/Ulkan.Bin", "ulkan");
    // A real file one level above mag, so that a refused open of it cannot be put down to a
    // missing file.
    Write("outside.txt", "secret");
    ::mkfifo((root_ / "mag" / "Pipe.Bin").c_str(), 0644);
    // The target is taken relative to mag, where no such file exists: the link is there, but it
    // leads to nothing.
    fs::create_symlink("Nowhere.Bin", root_ / "mag" / "Dangling.Bin");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The parent folder must exist already, as a stream that cannot open its file reports nothing
  // here. The temporary stream closes at the end of the statement, so the text is written out
  // before a test opens the file.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path, std::ios::binary) << text;
  }

  MachineOptions Options(bool map_drive_c) const {
    MachineOptions options;
    options.current_directory = root_ / "mag";
    if (map_drive_c)
      options.drive_c = root_ / "drive-c";
    return options;
  }

  fs::path root_;
};

// Names match in either case and with either slash. A missing last part gives kFileNotFound; a
// missing folder, an unmapped drive or a path that leaves the current directory gives
// kPathNotFound. So Art\Missing.Bin fails on its file, but Nowhere\Piece.Bin on its folder. A
// folder or a pipe exists, yet answers kAccessDenied.
TEST_F(DosFilesTest, OpenGivesTheErrorNumbersOfDos) {
  struct Case {
    const char* name;
    OpenMode mode;
    bool drive_c_mapped;
    DosError result;
  };
  const std::vector<Case> cases{
      {"Vel3.Dat", OpenMode::kReadOnly, false, DosError::kNone},
      {"VEL3.DAT", OpenMode::kReadOnly, false, DosError::kNone},
      {"vel3.dat", OpenMode::kReadWrite, false, DosError::kNone},
      {"art\\PIECE.BIN", OpenMode::kReadWrite, false, DosError::kNone},
      {"ART/piece.bin", OpenMode::kReadOnly, false, DosError::kNone},
      {".\\Vel3.Dat", OpenMode::kReadOnly, false, DosError::kNone},
      {"Missing.Bin", OpenMode::kReadOnly, false, DosError::kFileNotFound},
      {"", OpenMode::kReadOnly, false, DosError::kFileNotFound},
      {"Vel3.*", OpenMode::kReadOnly, false, DosError::kFileNotFound},
      {"Art\\Missing.Bin", OpenMode::kReadOnly, false, DosError::kFileNotFound},
      {"Nowhere\\Piece.Bin", OpenMode::kReadOnly, false, DosError::kPathNotFound},
      {"Vel3.Dat\\Piece.Bin", OpenMode::kReadOnly, false, DosError::kPathNotFound},
      {"C:\\Velmora\\Vel3\\Dat\\Ulkan.Bin", OpenMode::kReadWrite, false, DosError::kPathNotFound},
      {"C:\\Velmora\\Vel3\\Dat\\Ulkan.Bin", OpenMode::kReadWrite, true, DosError::kNone},
      {"c:\\VELMORA\\vel3\\DAT\\ULKAN.BIN", OpenMode::kReadOnly, true, DosError::kNone},
      {"C:\\Velmora\\Vel3\\Dat\\Other.Bin", OpenMode::kReadOnly, true, DosError::kFileNotFound},
      {"C:\\Velmora\\Nothing\\Ulkan.Bin", OpenMode::kReadOnly, true, DosError::kPathNotFound},
      {"D:\\Vel3.Dat", OpenMode::kReadOnly, true, DosError::kPathNotFound},
      {"\\Vel3.Dat", OpenMode::kReadOnly, false, DosError::kPathNotFound},
      {"..\\outside.txt", OpenMode::kReadOnly, false, DosError::kPathNotFound},
      {"Art\\..\\..\\outside.txt", OpenMode::kReadOnly, false, DosError::kPathNotFound},
      {"/etc/passwd", OpenMode::kReadOnly, false, DosError::kPathNotFound},
      {"Art", OpenMode::kReadOnly, false, DosError::kAccessDenied},
      {"Pipe.Bin", OpenMode::kReadOnly, false, DosError::kAccessDenied},
      {"Dangling.Bin", OpenMode::kReadOnly, false, DosError::kFileNotFound},
      {"Locked.Bin", OpenMode::kReadOnly, false, DosError::kNone},
      {"Locked.Bin", OpenMode::kReadWrite, false, DosError::kAccessDenied},
  };
  for (const Case& c : cases) {
    // The C: mapping is fixed when the machine is built, so each row gets its own machine, and no
    // file opened by an earlier row is still held in it.
    TestMachine test("", Options(c.drive_c_mapped));
    FileHandle handle = 0;
    EXPECT_EQ(test.machine.dos_open(c.name, c.mode, handle), c.result)
        << c.name << (c.drive_c_mapped ? " with C: mapped" : "");
  }
}

TEST_F(DosFilesTest, ASymbolicLinkOutOfTheFolderIsNotFollowed) {
  // The link lies inside mag and its target exists, so only the place it leads to can make the
  // open fail.
  fs::create_symlink(root_ / "outside.txt", root_ / "mag" / "Link.Txt");
  TestMachine test("", Options(false));
  FileHandle handle = 0;
  EXPECT_EQ(test.machine.dos_open("LINK.TXT", OpenMode::kReadOnly, handle),
            DosError::kPathNotFound);
}

// Five standard handles and fifteen files fill the twenty entries DOS gives a program by default,
// so the sixteenth open must fail.
TEST_F(DosFilesTest, FifteenFilesMayBeOpenAtOnce) {
  TestMachine test("", Options(false));
  std::vector<FileHandle> handles;
  for (int i = 0; i < 15; ++i) {
    FileHandle handle = 0;
    ASSERT_EQ(test.machine.dos_open("Vel3.Dat", OpenMode::kReadOnly, handle), DosError::kNone);
    handles.push_back(handle);
  }
  EXPECT_EQ(handles.front(), 5) << "after the five standard devices";
  FileHandle handle = 0;
  EXPECT_EQ(test.machine.dos_open("Vel3.Dat", OpenMode::kReadOnly, handle),
            DosError::kTooManyOpenFiles);
  // A handle from the middle is freed, so the next open must find the gap and not just count on
  // from the last one.
  EXPECT_EQ(test.machine.dos_close(handles[3]), DosError::kNone);
  EXPECT_EQ(test.machine.dos_open("Vel3.Dat", OpenMode::kReadOnly, handle), DosError::kNone);
  EXPECT_EQ(handle, handles[3]) << "the freed handle is reused";
}

// Reads a 300-byte file in requests of 160: the reads give 160, 140 and 0 bytes, and the position
// goes from 160 to 300 and stays there.
TEST_F(DosFilesTest, ReadsSizesPositionsAndCloses) {
  TestMachine test("", Options(false));
  Machine& machine = test.machine;
  FileHandle handle = 0;
  ASSERT_EQ(machine.dos_open("art\\piece.bin", OpenMode::kReadWrite, handle), DosError::kNone);

  std::uint32_t size = 0;
  // The size is asked for before any read; had that moved the position, the 160 expected below
  // would not come out.
  EXPECT_EQ(machine.dos_file_size(handle, size), DosError::kNone);
  EXPECT_EQ(size, 300u);

  std::array<std::uint8_t, 160> buffer{};
  std::uint16_t bytes_read = 0;
  EXPECT_EQ(machine.dos_read(handle, buffer.data(), 160, bytes_read), DosError::kNone);
  EXPECT_EQ(bytes_read, 160);
  // The buffer starts as zeros, so its last byte shows that the whole request was filled.
  EXPECT_EQ(buffer[159], 'p');
  std::uint32_t position = 0;
  EXPECT_EQ(machine.dos_file_position(handle, position), DosError::kNone);
  EXPECT_EQ(position, 160u);

  // The second read finds only 140 bytes; that is no error to DOS.
  EXPECT_EQ(machine.dos_read(handle, buffer.data(), 160, bytes_read), DosError::kNone);
  EXPECT_EQ(bytes_read, 140);
  // At the end of the file a read succeeds with a count of 0, which is how a DOS program
  // recognises the end.
  EXPECT_EQ(machine.dos_read(handle, buffer.data(), 160, bytes_read), DosError::kNone);
  EXPECT_EQ(bytes_read, 0);
  EXPECT_EQ(machine.dos_file_position(handle, position), DosError::kNone);
  EXPECT_EQ(position, 300u);

  EXPECT_EQ(machine.dos_close(handle), DosError::kNone);
  EXPECT_EQ(machine.dos_close(handle), DosError::kInvalidHandle);
}

TEST_F(DosFilesTest, HandlesThatWereNeverOpenedAreInvalid) {
  TestMachine test("", Options(false));
  std::array<std::uint8_t, 4> buffer{};
  // Starts at 7, so that the first failed read has to set the count to 0 itself.
  std::uint16_t bytes_read = 7;
  std::uint32_t value = 0;
  // 0 and 4 are the ends of the standard devices, 5 is the first handle a file would get, and 20
  // is one past the last, as fifteen files take 5 to 19.
  for (FileHandle handle : {FileHandle{0}, FileHandle{4}, FileHandle{5}, FileHandle{20}}) {
    EXPECT_EQ(test.machine.dos_read(handle, buffer.data(), 4, bytes_read),
              DosError::kInvalidHandle);
    EXPECT_EQ(bytes_read, 0);
    EXPECT_EQ(test.machine.dos_file_size(handle, value), DosError::kInvalidHandle);
    EXPECT_EQ(test.machine.dos_file_position(handle, value), DosError::kInvalidHandle);
    EXPECT_EQ(test.machine.dos_close(handle), DosError::kInvalidHandle);
  }
}

TEST(DosFiles, AHostReadErrorIsADeviceError) {
  // Reading a process's memory file from offset 0 fails with an I/O error on
  // Linux, as a bad sector fails on a disk.
  MachineOptions options;
  // The process's own folder becomes the DOS current directory, where the name MEM finds the
  // host's mem whatever its case.
  options.current_directory = "/proc/self";
  TestMachine test("", options);
  FileHandle handle = 0;
  // A host without that file, or one that refuses it, cannot produce the error, so the test is
  // skipped and does not fail.
  if (test.machine.dos_open("MEM", OpenMode::kReadOnly, handle) != DosError::kNone) {
    GTEST_SKIP() << "no /proc/self/mem to read from";
  }
  std::array<std::uint8_t, 16> buffer{};
  std::uint16_t bytes_read = 0;
  EXPECT_EQ(test.machine.dos_read(handle, buffer.data(), 16, bytes_read),
            DosError::kDeviceGeneralFailure);
  EXPECT_EQ(bytes_read, 0);
}

TEST_F(DosFilesTest, ResetClosesEveryFile) {
  TestMachine test("", Options(false));
  FileHandle handle = 0;
  ASSERT_EQ(test.machine.dos_open("Vel3.Dat", OpenMode::kReadOnly, handle), DosError::kNone);
  // The handle was valid until here, so the failing close shows that reset emptied the handle
  // table.
  test.machine.reset();
  EXPECT_EQ(test.machine.dos_close(handle), DosError::kInvalidHandle);
}

}  // namespace
}  // namespace vel3::machine::testing
