#pragma once

// The magazine's own index readers, LoadSection and LoadEntry, run on an
// emulated machine whose DOS current directory is an issue folder, each call
// a whole program run of its own (every global cleared, the readers' runtime
// errors reported as the magazine reports them).

#include <filesystem>
#include <functional>
#include <memory>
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

class IssueReaders {
 public:
  explicit IssueReaders(const std::filesystem::path& folder);
  ~IssueReaders();
  IssueReaders(const IssueReaders&) = delete;
  IssueReaders& operator=(const IssueReaders&) = delete;

  // LoadSection for the section `key` of `total` entries.
  ListedSection load_section(std::string_view key, int total);
  // LoadEntry for entry `item` (from 1) of the section `key`.
  ChosenEntry load_entry(std::string_view key, int item);

 private:
  struct Machine;
  // Runs `routine` as the program; returns the runtime error report, or an
  // empty string when it ran to its end.
  std::string run(const std::function<void()>& routine);

  std::unique_ptr<Machine> machine_;
};

}  // namespace vel3::tools
