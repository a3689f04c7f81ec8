#pragma once

// The files of an issue folder as the reader's DOS finds them, and an issue
// folder built beside its destination so that a failed build leaves the
// previous one as it was.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "output/bounded_file.h"
#include "tools/pack/entry_text.h"
#include "tools/textart/text_art.h"

namespace vel3::tools {

// The file of `folder` that the DOS name `name` opens (names matched without
// regard to case), if there is one.
std::optional<std::filesystem::path> FindIssueFile(const std::filesystem::path& folder,
                                                   std::string_view name);
// The same, with the DOS error of an open that finds none: 2 when there is no
// such file, 3 when its name leads out of the folder (a symbolic link).
machine::DosError ResolveIssueFile(const std::filesystem::path& folder, std::string_view name,
                                   std::filesystem::path& host_path);

// The most an index may hold before it is refused unread: many times what the
// seven sections' entries can fill.
inline constexpr std::size_t kMostIndexBytes = 1024 * 1024;
// 255 rows of 160 bytes, all the viewer can show of an entry.
inline constexpr std::size_t kMostContentFileBytes = kMostEntryRows * kRowBytes;

// The whole of a regular file of at most `most_bytes`; a folder, a FIFO or a
// larger file is refused without being read (the fault says which).
output::BoundedRead ReadIssueFile(const std::filesystem::path& path, std::size_t most_bytes);

// The content file of item `item` (from 1) of the section `key`, as the
// reader's table names it.
std::optional<std::string_view> ContentFileNameOf(std::string_view key, int item);

// The file that every folder vel3-pack makes holds, so that a later run may
// replace it: no other folder is replaced unless it is empty.
inline constexpr std::string_view kMadeByMarker = ".vel3-pack";
inline constexpr std::string_view kMarkerText =
    "This folder was made by vel3-pack, which replaces it whole when it makes it again.\n";

// Why a folder made from `source` must not replace `destination`, if it must
// not: it holds the source or the current folder, it is not a folder, or it
// is a folder with files that vel3-pack did not make (no marker, and files
// other than an issue's index and content files), so that nothing else may be
// deleted. A symbolic link stands for the folder it leads
// to.
std::optional<std::string> ReplaceRefusal(const std::filesystem::path& destination,
                                          const std::filesystem::path& source);

// A folder next to the destination that takes the new issue's files, with the
// marker. Unless committed, it is removed again when it goes out of scope; the
// leftovers of a build that was killed are removed by the next one.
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
  // Its place among the temporaries that a signal removes.
  int listed_ = -1;
};

// Has `write` fill a folder that replaces OUT whole once it is complete; a
// std::exception from `write` is an error of OUT in findings, and OUT stays
// as it was. The caller has checked ReplaceRefusal. Whether it was written.
bool WriteStagedFolder(const std::filesystem::path& out, Findings& findings,
                       const std::function<void(const StagedFolder& staged)>& write);

}  // namespace vel3::tools
