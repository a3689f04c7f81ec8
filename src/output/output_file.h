#pragma once

// An output file that is either written whole or leaves what was there alone.
//
// A regular file (or a name that does not exist yet) is written under a
// temporary name in the same folder and renamed over the target only once
// every byte is written and the file is closed: a full disk, a file-size limit
// or a process that ends half way leaves the previous file as it was, and the
// temporary goes (see temporary_files.h). Anything
// else that already stands at the name (a device, a FIFO, a terminal) is
// written to directly and never removed or replaced. A symbolic link is
// followed: the file it leads to is replaced, the link stays.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vel3::output {

class OutputFile {
 public:
  // Opens `target` for writing. Returns null, with a message naming the
  // target in `error`, when it cannot be opened (a folder, no such folder,
  // no permission, ...).
  static std::unique_ptr<OutputFile> Open(const std::filesystem::path& target, std::string& error);
  // Without commit(), the temporary file is removed and the target stays.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffered; returns false once a write has failed (the first failure is
  // kept, later writes do nothing).
  bool write(std::span<const std::uint8_t> bytes);
  bool write(std::string_view bytes);

  // Writes out what is buffered and moves where the next write goes, as
  // lseek(2) does (a video's muxer goes back to fill in sizes). Returns the
  // new offset, or -errno; a target that cannot seek (a FIFO) is not failed
  // by trying.
  std::int64_t seek(std::int64_t offset, int whence);

  // Writes out what is buffered, closes the file and puts it in the target's
  // place. Returns an empty string, or the message of the first failure
  // (which names the target); the target is then as it was before Open.
  std::string commit();

  // Empty until a write has failed.
  const std::string& error() const { return error_; }
  const std::filesystem::path& target() const { return target_; }

 private:
  OutputFile(std::filesystem::path target, std::filesystem::path temporary, int descriptor);
  bool flush();
  void fail(int error_number);

  std::filesystem::path target_;
  // Empty when the target is written directly.
  std::filesystem::path temporary_;
  // What the temporary file is renamed to: the target, or the file its link
  // leads to.
  std::filesystem::path replaced_;
  int descriptor_ = -1;
  std::vector<std::uint8_t> buffer_;
  std::string error_;
  bool committed_ = false;
  // Its place in the list of temporaries a signal removes (temporary_files.h).
  int listed_ = -1;
};

// The whole file at once. Returns an empty string, or a message naming it.
std::string WriteOutputFile(const std::filesystem::path& target, std::string_view bytes);

// "cannot write TARGET: REASON", the one form of every output's failure.
std::string CannotWriteMessage(const std::filesystem::path& target, std::string_view reason);

}  // namespace vel3::output
