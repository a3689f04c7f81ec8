#pragma once

// The DOS file handles of the program: existing files opened for reading
// (the program never writes), read, sized, positioned and closed, with the
// error numbers DOS gives.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "machine/dos_path.h"
#include "machine/machine.h"

namespace vel3::machine {

class DosFiles {
 public:
  // Handles 0-4 are the standard devices; the program's own files get the
  // handles after them, as many as the default FILES=20 leaves.
  static constexpr FileHandle kFirstHandle = 5;
  static constexpr int kHandleCount = 15;

  explicit DosFiles(DosDrives drives) : drives_(std::move(drives)) {}

  // A file without write permission on the host, or on a read-only file
  // system, stands for a DOS file with the read-only attribute: opening it
  // for reading and writing is access denied (5), as is opening a folder.
  DosError open(std::string_view name, OpenMode mode, FileHandle& handle);
  // A host read error is a device error: general failure. Opening costs the
  // host one open and one status; reading, sizing and the position none
  // beyond the reads themselves.
  DosError read(FileHandle handle, std::uint8_t* destination, std::uint16_t count,
                std::uint16_t& bytes_read);
  DosError size(FileHandle handle, std::uint32_t& size);
  DosError position(FileHandle handle, std::uint32_t& position);
  DosError close(FileHandle handle);
  void close_all();

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  using HostFile = std::unique_ptr<std::FILE, FileCloser>;

  // An open file, with its size taken once when it was opened and its
  // position counted by the reads: the program never writes or seeks, so
  // neither needs asking the host again.
  struct OpenFile {
    HostFile file;
    std::uint32_t size = 0;
    std::uint32_t position = 0;
  };

  OpenFile* file_of(FileHandle handle);

  DosDrives drives_;
  std::array<OpenFile, kHandleCount> files_;
};

}  // namespace vel3::machine
