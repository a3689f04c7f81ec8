/*
 * Reads a whole file into memory under a byte limit and gives back either its bytes or a phrase
 * saying why not. The file is opened first, and its kind and size are then taken from the open
 * descriptor, so the checks and the reads concern the same file. The reported size only sets the
 * first buffer; the read loop enforces the limit again by what arrives.
 */
#include "output/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vel3::output {
namespace {

// Expects a mode that is not a regular file: whatever matches no test is called a device.
std::string KindFault(mode_t mode) {
  if (S_ISDIR(mode))
    return "it is a folder, not a file";
  if (S_ISFIFO(mode))
    return "it is a FIFO, not a file";
  if (S_ISSOCK(mode))
    return "it is a socket, not a file";
  return "it is a device, not a file";
}

std::string SizeFault(unsigned long long size, std::size_t most_bytes) {
  return "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(most_bytes) +
         " it may have";
}

// Closes the descriptor on every return path; copying is deleted because two owners would close it
// twice.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0)
      ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t most_bytes,
                            AcceptedFiles accepted) {
  // Without O_NONBLOCK the open of a FIFO would wait for a writer that may
  // never come.
  const int flags =
      O_RDONLY | O_CLOEXEC | O_NOCTTY | (accepted == AcceptedFiles::kRegularOnly ? O_NONBLOCK : 0);
  const Descriptor file(::open(path.c_str(), flags));
  if (file.get() < 0)
    return {std::nullopt, std::strerror(errno)};
  struct stat status {};
  if (::fstat(file.get(), &status) != 0)
    return {std::nullopt, std::strerror(errno)};
  const bool regular = S_ISREG(status.st_mode);
  if (S_ISDIR(status.st_mode) || (!regular && accepted == AcceptedFiles::kRegularOnly))
    return {std::nullopt, KindFault(status.st_mode)};
  if (regular && static_cast<unsigned long long>(status.st_size) > most_bytes)
    return {std::nullopt, SizeFault(static_cast<unsigned long long>(status.st_size), most_bytes)};

  std::string bytes(regular ? static_cast<std::size_t>(status.st_size) : 0, '\0');
  std::size_t have = 0;
  for (;;) {
    // One byte beyond the bound tells a file that grew, or a stream that
    // goes on, from one that fits.
    if (have == bytes.size())
      bytes.resize(std::min(most_bytes + 1, std::max<std::size_t>(2 * have, 4096)));
    // The buffer has room here, so a result of 0 means end of file. With a limit of 10000, a long
    // pipe grows it to 4096, 8192, then 10001 bytes, and byte 10001 causes the refusal.
    const ssize_t got = ::read(file.get(), bytes.data() + have, bytes.size() - have);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return {std::nullopt, std::strerror(errno)};
    }
    if (got == 0)
      break;
    have += static_cast<std::size_t>(got);
    if (have > most_bytes)
      return {std::nullopt,
              "it gives more than the " + std::to_string(most_bytes) + " bytes it may have"};
  }
  // Cuts off the zero padding beyond the last byte read.
  bytes.resize(have);
  return {std::move(bytes), {}};
}

}  // namespace vel3::output
