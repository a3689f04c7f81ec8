#pragma once

// The magazine's own index readers, LoadSection and LoadEntry, run on an
// emulated machine whose DOS current directory is an issue folder, each call
// a whole program run of its own (every global cleared, the readers' runtime
// errors reported as the magazine reports them).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vel3::tools {

struct ListedSection {
  // How many entries LoadSection read.
  int read = 0;
  // Titles and descriptions slots 1..read.
  std::vector<std::string> titles;
  std::vector<std::string> descriptions;
  // The runtime error report when the reader stopped the program, else empty.
  std::string failure;
};

struct ChosenEntry {
  std::string title;
  std::string author;
  int lines = 0;
  std::string failure;
};

ListedSection RunLoadSection(const std::filesystem::path& folder, std::string_view key, int total);
ChosenEntry RunLoadEntry(const std::filesystem::path& folder, std::string_view key, int item);

}  // namespace vel3::tools
