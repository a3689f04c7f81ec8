/*
 * Finds the web reader's folder from the running executable's path, which it takes from the link
 * Linux keeps in /proc.
 */
#include "tools/pack/installed_reader.h"

#include <system_error>

namespace vel3::tools {

std::filesystem::path InstalledReaderFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return {};
  return (executable.parent_path() / VEL3_INSTALLED_WEB_READER).lexically_normal();
}

}  // namespace vel3::tools
