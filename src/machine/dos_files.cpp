#include "machine/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vel3::machine {
namespace {

namespace fs = std::filesystem;

// The owner's write bit is what a DOS read-only attribute becomes when a DOS
// disk is copied to the host; access() also catches a read-only file system
// (a CD) for a user who is not root.
bool IsReadOnlyOnHost(const fs::path& path, const struct stat& status) {
  return (status.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

DosError ErrorOfOpen(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return DosError::kFileNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    default:
      return DosError::kAccessDenied;
  }
}

}  // namespace

DosError DosFiles::open(std::string_view name, OpenMode mode, FileHandle& handle) {
  fs::path host_path;
  if (const DosError error = ResolveDosPath(name, drives_, host_path); error != DosError::kNone) {
    return error;
  }
  // The program only reads, so the host file is opened for reading even when
  // DOS was asked for both. Without blocking, so that a pipe without a writer
  // cannot hold the open for ever; it is refused below in any case. A link to
  // nothing is no file.
  const int descriptor = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0)
    return ErrorOfOpen(errno);
  HostFile file{::fdopen(descriptor, "rb")};
  if (!file) {
    const int error_number = errno;
    ::close(descriptor);
    return ErrorOfOpen(error_number);
  }
  // Only a regular file is a DOS file: a folder is access denied, as on DOS,
  // and so are a pipe and a device, which could read without end.
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    return DosError::kAccessDenied;
  if (mode == OpenMode::kReadWrite && IsReadOnlyOnHost(host_path, status))
    return DosError::kAccessDenied;
  for (int slot = 0; slot < kHandleCount; ++slot) {
    if (!files_[slot].file) {
      // A regular file reads the same with or without O_NONBLOCK.
      files_[slot] = {std::move(file), static_cast<std::uint32_t>(status.st_size), 0};
      handle = static_cast<FileHandle>(kFirstHandle + slot);
      return DosError::kNone;
    }
  }
  return DosError::kTooManyOpenFiles;
}

DosFiles::OpenFile* DosFiles::file_of(FileHandle handle) {
  if (handle < kFirstHandle || handle >= kFirstHandle + kHandleCount)
    return nullptr;
  OpenFile& open_file = files_[handle - kFirstHandle];
  return open_file.file ? &open_file : nullptr;
}

DosError DosFiles::read(FileHandle handle, std::uint8_t* destination, std::uint16_t count,
                        std::uint16_t& bytes_read) {
  bytes_read = 0;
  OpenFile* open_file = file_of(handle);
  if (open_file == nullptr)
    return DosError::kInvalidHandle;
  const std::size_t got = std::fread(destination, 1, count, open_file->file.get());
  bytes_read = static_cast<std::uint16_t>(got);
  open_file->position += bytes_read;
  if (std::ferror(open_file->file.get())) {
    std::clearerr(open_file->file.get());
    return DosError::kDeviceGeneralFailure;
  }
  return DosError::kNone;
}

DosError DosFiles::size(FileHandle handle, std::uint32_t& size) {
  const OpenFile* open_file = file_of(handle);
  if (open_file == nullptr)
    return DosError::kInvalidHandle;
  size = open_file->size;
  return DosError::kNone;
}

DosError DosFiles::position(FileHandle handle, std::uint32_t& position) {
  const OpenFile* open_file = file_of(handle);
  if (open_file == nullptr)
    return DosError::kInvalidHandle;
  position = open_file->position;
  return DosError::kNone;
}

DosError DosFiles::close(FileHandle handle) {
  OpenFile* open_file = file_of(handle);
  if (open_file == nullptr)
    return DosError::kInvalidHandle;
  *open_file = {};
  return DosError::kNone;
}

void DosFiles::close_all() {
  for (OpenFile& open_file : files_)
    open_file = {};
}

}  // namespace vel3::machine
