#pragma once

// An input file read whole, but never more of it than its reader can use: a
// file larger than the bound is refused by its size before any of it is read,
// and one whose size is not known in advance (a pipe, a device) is refused as
// soon as it gives more than the bound.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vel3::output {

enum class AcceptedFiles {
  // A folder, a FIFO or a device is refused without waiting on it.
  kRegularOnly,
  // Anything that can be read; opening a FIFO waits for its writer.
  kAnyReadable,
};

struct BoundedRead {
  // The bytes, when the file was read.
  std::optional<std::string> bytes;
  // Otherwise why not, without the file's name: "it is a folder, not a file",
  // "it is 3000000 bytes, more than the 2097152 it may have", "No such file
  // or directory".
  std::string fault;
};

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t most_bytes,
                            AcceptedFiles accepted);

}  // namespace vel3::output
