#include "machine/dos_path.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace vel3::machine {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

char FoldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      components.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

// The entry of `folder` whose name matches `name` without regard to case. An
// exact match wins; among names that differ only in case, the first in order
// is taken, so that the choice does not depend on the order of the folder.
std::optional<fs::path> FindEntry(const fs::path& folder, std::string_view name) {
  std::error_code error;
  std::optional<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string entry_name = entry.path().filename().string();
    if (entry_name == name)
      return folder / entry_name;
    if (SameNameIgnoringCase(entry_name, name) && (!found || entry_name < *found)) {
      found = entry_name;
    }
  }
  if (!found)
    return std::nullopt;
  return folder / *found;
}

bool IsWithin(const fs::path& path, const fs::path& root) {
  std::error_code error;
  const fs::path real_path = fs::weakly_canonical(path, error);
  if (error)
    return false;
  const fs::path real_root = fs::weakly_canonical(root, error);
  if (error)
    return false;
  auto [root_end, path_end] = std::ranges::mismatch(real_root, real_path);
  return root_end == real_root.end();
}

}  // namespace

DosError ResolveDosPath(std::string_view dos_path, const DosDrives& drives, fs::path& host_path) {
  fs::path root = drives.current_directory;
  std::string_view rest = dos_path;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (FoldCase(rest[0]) != 'C' || !drives.drive_c)
      return DosError::kPathNotFound;
    // The current directory of drive C: is its root.
    root = *drives.drive_c;
    rest.remove_prefix(2);
    if (!rest.empty() && IsSeparator(rest.front()))
      rest.remove_prefix(1);
  } else if (!rest.empty() && IsSeparator(rest.front())) {
    return DosError::kPathNotFound;
  }
  if (rest.empty())
    return DosError::kFileNotFound;

  const std::vector<std::string_view> components = SplitComponents(rest);
  fs::path current = root;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    const bool last = i + 1 == components.size();
    const DosError missing = last ? DosError::kFileNotFound : DosError::kPathNotFound;
    if (component.empty() || component == "..")
      return DosError::kPathNotFound;
    if (component == ".")
      continue;
    if (component.find_first_of("*?") != std::string_view::npos)
      return missing;
    const std::optional<fs::path> entry = FindEntry(current, component);
    if (!entry)
      return missing;
    std::error_code error;
    if (!last && !fs::is_directory(*entry, error))
      return DosError::kPathNotFound;
    current = *entry;
  }
  // A symbolic link may point anywhere; what it reaches must stay inside.
  if (!IsWithin(current, root))
    return DosError::kPathNotFound;
  host_path = current;
  return DosError::kNone;
}

}  // namespace vel3::machine
