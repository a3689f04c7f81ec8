/*
 * Gathers an output's bytes in a buffer and puts them in place in one step. Open chooses between a
 * temporary file beside the target and the target itself; write and seek then work on whichever
 * descriptor that gave. The first failure stays in `error_` and stops later writes, so a caller
 * may ignore the results of write and learn of it from commit. An empty `temporary_` means there
 * is nothing to rename or remove.
 */
#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "output/temporary_files.h"

namespace vel3::output {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferBytes = 64 * 1024;

// Writes all of `bytes` or returns the errno of the failure (0 when written).
int WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, bytes, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    // A write may take only part of what it was given; the loop goes on with the rest.
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// What the temporaries of an output are for, in their names.
constexpr std::string_view kTemporaryPurpose = "part";

// A name beside `target` that this process has not used and that is not
// taken; opened with O_EXCL so that nothing already there is written over.
// What processes that have ended left beside it goes first.
int CreateTemporaryBeside(const fs::path& target, fs::path& temporary) {
  // Shared by all threads, so that two outputs opened at once try different numbers.
  static std::atomic<unsigned> counter{0};
  RemoveStaleTemporaryFiles(target, kTemporaryPurpose);
  int error_number = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryBeside(target, kTemporaryPurpose, counter++);
    // 0666 with the umask, as any new file: an output is made to be shared.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0)
      return descriptor;
    error_number = errno;
    // Only a taken name is worth another number; a missing folder or a lack of permission would
    // fail the same way again.
    if (error_number != EEXIST)
      break;
  }
  errno = error_number;
  return -1;
}

}  // namespace

std::string CannotWriteMessage(const fs::path& target, std::string_view reason) {
  return "cannot write " + target.string() + ": " + std::string(reason);
}

std::unique_ptr<OutputFile> OutputFile::Open(const fs::path& target, std::string& error) {
  if (target.empty()) {
    error = "cannot write a file with an empty name";
    return nullptr;
  }
  struct stat status {};
  // stat follows links, so a link to a device is also written directly. When it fails, as for a
  // new name, the temporary file is tried.
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    if (S_ISDIR(status.st_mode)) {
      error = CannotWriteMessage(target, "it is a folder");
      return nullptr;
    }
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
      error = CannotWriteMessage(target, std::strerror(errno));
      return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(target, {}, descriptor));
  }
  // The file a link leads to is the one replaced.
  std::error_code ignored;
  fs::path replaced =
      fs::is_symlink(target, ignored) ? fs::weakly_canonical(target, ignored) : target;
  if (replaced.empty())
    replaced = target;
  // A bare "a.png" becomes "./a.png", which names its folder.
  if (!replaced.has_parent_path())
    replaced = fs::path(".") / replaced;
  fs::path temporary;
  const int descriptor = CreateTemporaryBeside(replaced, temporary);
  if (descriptor < 0) {
    error = CannotWriteMessage(target, std::strerror(errno));
    return nullptr;
  }
  auto file = std::unique_ptr<OutputFile>(new OutputFile(target, temporary, descriptor));
  file->replaced_ = std::move(replaced);
  return file;
}

OutputFile::OutputFile(fs::path target, fs::path temporary, int descriptor)
    : target_(std::move(target)), temporary_(std::move(temporary)), descriptor_(descriptor) {
  buffer_.reserve(kBufferBytes);
  if (!temporary_.empty())
    listed_ = ListTemporary(temporary_, TemporaryKind::kFile);
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
  if (!committed_ && !temporary_.empty())
    ::unlink(temporary_.c_str());
  ForgetTemporary(listed_);
}

void OutputFile::fail(int error_number) {
  if (error_.empty())
    error_ = CannotWriteMessage(target_, std::strerror(error_number));
}

bool OutputFile::flush() {
  if (!error_.empty())
    return false;
  // After a failure the buffer keeps its bytes, some perhaps already written; the error now set
  // keeps a later flush from writing them twice.
  if (const int error_number = WriteAll(descriptor_, buffer_.data(), buffer_.size())) {
    fail(error_number);
    return false;
  }
  buffer_.clear();
  return true;
}

bool OutputFile::write(std::span<const std::uint8_t> bytes) {
  if (!error_.empty() || committed_)
    return false;
  // With 65000 bytes buffered, 1000 more would pass 65536: the buffer is flushed first and then
  // holds the 1000. A piece of 65536 or more goes straight out after that flush, which keeps the
  // order.
  if (buffer_.size() + bytes.size() > kBufferBytes) {
    if (!flush())
      return false;
    if (bytes.size() >= kBufferBytes) {
      if (const int error_number = WriteAll(descriptor_, bytes.data(), bytes.size())) {
        fail(error_number);
        return false;
      }
      return true;
    }
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return true;
}

bool OutputFile::write(std::string_view bytes) {
  return write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::int64_t OutputFile::seek(std::int64_t offset, int whence) {
  // The buffered bytes belong at the old offset, so they go out before the move.
  if (!flush())
    return -EIO;
  const off_t moved = ::lseek(descriptor_, static_cast<off_t>(offset), whence);
  return moved < 0 ? -errno : static_cast<std::int64_t>(moved);
}

std::string OutputFile::commit() {
  if (committed_)
    return error_;
  flush();
  const int descriptor = descriptor_;
  // Cleared before closing, so that the destructor cannot close a number that may by then be
  // another file's.
  descriptor_ = -1;
  if (::close(descriptor) != 0 && error_.empty())
    fail(errno);
  if (error_.empty() && !temporary_.empty() &&
      ::rename(temporary_.c_str(), replaced_.c_str()) != 0) {
    fail(errno);
  }
  // Left false after a failure, which has the destructor remove the temporary.
  committed_ = error_.empty();
  if (committed_)
    ForgetTemporary(std::exchange(listed_, -1));
  return error_;
}

std::string WriteOutputFile(const fs::path& target, std::string_view bytes) {
  std::string error;
  const std::unique_ptr<OutputFile> file = OutputFile::Open(target, error);
  if (!file)
    return error;
  file->write(bytes);
  return file->commit();
}

}  // namespace vel3::output
