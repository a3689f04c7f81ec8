#pragma once

// The files of an issue folder as the reader's DOS finds them, and an issue
// folder built beside its destination so that a failed build leaves the
// previous one as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vel3::tools {

// The file of `folder` that the DOS name `name` opens (names matched without
// regard to case), if there is one.
std::optional<std::filesystem::path> FindIssueFile(const std::filesystem::path& folder,
                                                   std::string_view name);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadIssueFile(const std::filesystem::path& path);

// The content file of item `item` (from 1) of the section `key`, as the
// reader's table names it.
std::optional<std::string_view> ContentFileNameOf(std::string_view key, int item);

// Why a folder made from `source` must not replace `destination`, if it must
// not: it holds the source, it is not a folder, or it is a folder with files
// but without `mark`, the file every folder of its kind holds (the index of an
// issue, say), so that nothing else may be deleted.
std::optional<std::string> ReplaceRefusal(const std::filesystem::path& destination,
                                          const std::filesystem::path& source,
                                          std::string_view mark);

// An empty folder next to the destination that takes the new issue's files.
// Unless committed, it is removed again when it goes out of scope.
class StagedFolder {
 public:
  // Throws std::filesystem::filesystem_error when it cannot be created.
  explicit StagedFolder(std::filesystem::path destination);
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // Writes the whole file (`name` may hold folders, which are made) or throws
  // std::runtime_error naming it.
  void write_file(std::string_view name, std::string_view bytes) const;

  // Where the file `name` of the new folder stands until it is committed.
  std::filesystem::path staged_path(std::string_view name) const { return staging_ / name; }

  // Puts the staged folder in the destination's place; the previous folder
  // is removed only once the new one stands there. Throws on failure, with
  // the destination as it was.
  void commit();

 private:
  std::filesystem::path destination_;
  std::filesystem::path staging_;
  bool committed_ = false;
};

}  // namespace vel3::tools
