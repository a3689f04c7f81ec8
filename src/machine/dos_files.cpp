#include "machine/dos_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vel3::machine {
namespace {

namespace fs = std::filesystem;

bool IsReadOnlyOnHost(const fs::path& path) {
  std::error_code error;
  const fs::perms permissions = fs::status(path, error).permissions();
  if (error)
    return true;
  // The owner's write bit is what a DOS read-only attribute becomes when a
  // DOS disk is copied to the host; access() also catches a read-only file
  // system (a CD) for a user who is not root.
  return (permissions & fs::perms::owner_write) == fs::perms::none ||
         ::access(path.c_str(), W_OK) != 0;
}

DosError ErrorOfOpen(int error_number) {
  switch (error_number) {
    case ENOENT:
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
  // Only a regular file is a DOS file: a folder is access denied, as on DOS,
  // and so are a pipe and a device, whose open could wait for ever (a pipe
  // without a writer) or read without end. A link to nothing is no file.
  std::error_code error;
  const fs::file_type type = fs::status(host_path, error).type();
  if (type == fs::file_type::not_found)
    return DosError::kFileNotFound;
  if (type != fs::file_type::regular)
    return DosError::kAccessDenied;
  if (mode == OpenMode::kReadWrite && IsReadOnlyOnHost(host_path)) {
    return DosError::kAccessDenied;
  }
  for (int slot = 0; slot < kHandleCount; ++slot) {
    if (files_[slot])
      continue;
    // The program only reads, so the host file is opened for reading even
    // when DOS was asked for both.
    errno = 0;
    HostFile file{std::fopen(host_path.c_str(), "rb")};
    if (!file)
      return ErrorOfOpen(errno);
    files_[slot] = std::move(file);
    handle = static_cast<FileHandle>(kFirstHandle + slot);
    return DosError::kNone;
  }
  return DosError::kTooManyOpenFiles;
}

std::FILE* DosFiles::file_of(FileHandle handle) const {
  if (handle < kFirstHandle || handle >= kFirstHandle + kHandleCount)
    return nullptr;
  return files_[handle - kFirstHandle].get();
}

DosError DosFiles::read(FileHandle handle, std::uint8_t* destination, std::uint16_t count,
                        std::uint16_t& bytes_read) {
  bytes_read = 0;
  std::FILE* file = file_of(handle);
  if (file == nullptr)
    return DosError::kInvalidHandle;
  const std::size_t got = std::fread(destination, 1, count, file);
  bytes_read = static_cast<std::uint16_t>(got);
  if (std::ferror(file)) {
    std::clearerr(file);
    return DosError::kDeviceGeneralFailure;
  }
  return DosError::kNone;
}

DosError DosFiles::size(FileHandle handle, std::uint32_t& size) {
  std::FILE* file = file_of(handle);
  if (file == nullptr)
    return DosError::kInvalidHandle;
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0)
    return DosError::kDeviceGeneralFailure;
  size = static_cast<std::uint32_t>(status.st_size);
  return DosError::kNone;
}

DosError DosFiles::position(FileHandle handle, std::uint32_t& position) {
  std::FILE* file = file_of(handle);
  if (file == nullptr)
    return DosError::kInvalidHandle;
  const off_t offset = ::ftello(file);
  if (offset < 0)
    return DosError::kDeviceGeneralFailure;
  position = static_cast<std::uint32_t>(offset);
  return DosError::kNone;
}

DosError DosFiles::close(FileHandle handle) {
  if (file_of(handle) == nullptr)
    return DosError::kInvalidHandle;
  files_[handle - kFirstHandle].reset();
  return DosError::kNone;
}

void DosFiles::close_all() {
  for (HostFile& file : files_)
    file.reset();
}

}  // namespace vel3::machine
