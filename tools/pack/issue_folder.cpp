#include "tools/pack/issue_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "content/content_file_table.h"
#include "machine/dos_path.h"
#include "output/bounded_file.h"
#include "output/output_file.h"
#include "output/temporary_files.h"
#include "tools/pack/index_file.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStagingPurpose = "pack";
constexpr std::string_view kPreviousPurpose = "previous";

// A name beside the destination that no other build picks at the same time:
// it holds this process's id, so that a later build can tell the leftovers of
// one that was killed from those of one still running.
fs::path SiblingOf(const fs::path& destination, std::string_view purpose) {
  static unsigned counter = 0;
  return output::TemporaryBeside(destination, purpose, counter++);
}

// Removes what an interrupted build of `destination` left beside it: staged
// and previous folders of processes that have ended, and only those that
// vel3-pack made (they hold its marker).
void RemoveLeftovers(const fs::path& destination) {
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(destination.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    const bool left =
        output::LeftByEndedProcess(name, output::TemporaryPrefix(destination, kStagingPurpose)) ||
        output::LeftByEndedProcess(name, output::TemporaryPrefix(destination, kPreviousPurpose));
    if (left && !entry.is_symlink(error) &&
        fs::is_regular_file(entry.path() / kMadeByMarker, error))
      fs::remove_all(entry.path(), error);
  }
}

// Absolute and without a trailing separator, so that the folder has a name
// and a parent; a symbolic link is followed, so that the folder it leads to
// is replaced and the link stays.
fs::path Normalized(const fs::path& path) {
  fs::path normal = fs::absolute(path).lexically_normal();
  if (normal.filename().empty())
    normal = normal.parent_path();
  std::error_code error;
  if (fs::is_symlink(normal, error)) {
    const fs::path target = fs::weakly_canonical(normal, error);
    if (!error)
      normal = target;
  }
  return normal;
}

// Whether `path` is `folder` or lies somewhere inside it.
bool LiesIn(const fs::path& path, const fs::path& folder) {
  const fs::path relative =
      fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

machine::DosError ResolveIssueFile(const fs::path& folder, std::string_view name,
                                   fs::path& host_path) {
  return machine::ResolveDosPath(name, machine::DosDrives{folder, std::nullopt}, host_path);
}

std::optional<fs::path> FindIssueFile(const fs::path& folder, std::string_view name) {
  fs::path host_path;
  if (ResolveIssueFile(folder, name, host_path) != machine::DosError::kNone)
    return std::nullopt;
  return host_path;
}

output::BoundedRead ReadIssueFile(const fs::path& path, std::size_t most_bytes) {
  return output::ReadBoundedFile(path, most_bytes, output::AcceptedFiles::kRegularOnly);
}

std::optional<std::string_view> ContentFileNameOf(std::string_view key, int item) {
  for (const content::ContentFileRow& row : content::ContentFileTable) {
    if (row.key == key && item >= 1 && item <= static_cast<int>(row.names.size()))
      return row.names[static_cast<std::size_t>(item - 1)];
  }
  return std::nullopt;
}

// Whether `name` is one that an issue folder holds: the index or a content
// file of the reader's table, in any letter case.
bool IsIssueFileName(const std::string& name) {
  auto same = [&name](std::string_view other) {
    return name.size() == other.size() &&
           std::equal(name.begin(), name.end(), other.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  if (same(kIndexName))
    return true;
  for (const content::ContentFileRow& row : content::ContentFileTable) {
    if (std::any_of(row.names.begin(), row.names.end(), same))
      return true;
  }
  return false;
}

// A folder vel3-pack made: it holds the marker, or (made before there was
// one) nothing but an issue's own files.
bool MadeByPack(const fs::path& folder) {
  std::error_code error;
  if (fs::is_regular_file(folder / kMadeByMarker, error))
    return true;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_symlink(error) || !entry.is_regular_file(error) ||
        !IsIssueFileName(entry.path().filename().string())) {
      return false;
    }
  }
  return !error;
}

std::optional<std::string> ReplaceRefusal(const fs::path& destination, const fs::path& source) {
  const std::string name = destination.string();
  const fs::path folder = Normalized(destination);
  if (LiesIn(source, folder))
    return name + " holds the issue's sources; the output goes elsewhere";
  std::error_code error;
  if (LiesIn(fs::current_path(error), folder))
    return name + " is the current folder or holds it; the output goes into a folder of its own";
  if (!fs::exists(folder, error))
    return std::nullopt;
  if (!fs::is_directory(folder, error))
    return name + " exists and is not a folder";
  if (!fs::is_empty(folder, error) && !MadeByPack(folder)) {
    return name + " is a folder with files that vel3-pack did not make (it has no " +
           std::string(kMadeByMarker) + "); it is not replaced";
  }
  return std::nullopt;
}

StagedFolder::StagedFolder(fs::path destination)
    : destination_(Normalized(destination)), staging_(SiblingOf(destination_, kStagingPurpose)) {
  fs::create_directories(destination_.parent_path());
  RemoveLeftovers(destination_);
  fs::create_directory(staging_);
  listed_ = output::ListTemporary(staging_, output::TemporaryKind::kFolder);
  write_file(kMadeByMarker, kMarkerText);
}

StagedFolder::~StagedFolder() {
  if (!committed_) {
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
  }
  output::ForgetTemporary(listed_);
}

void StagedFolder::write_file(std::string_view name, std::string_view bytes) const {
  const fs::path path = staging_ / name;
  fs::create_directories(path.parent_path());
  if (const std::string failure = output::WriteOutputFile(path, bytes); !failure.empty())
    throw std::runtime_error(failure);
}

void StagedFolder::commit() {
  // Swapped in one step where the file system can: at no moment is there no
  // folder at the destination, and an interrupted build leaves the previous
  // issue whole, either in place or beside it to be cleaned by the next one.
  if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, destination_.c_str(), RENAME_EXCHANGE) ==
      0) {
    committed_ = true;
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
    return;
  }
  std::error_code error;
  const bool replacing = fs::exists(destination_, error);
  const fs::path previous = SiblingOf(destination_, kPreviousPurpose);
  if (replacing)
    fs::rename(destination_, previous);
  try {
    fs::rename(staging_, destination_);
  } catch (const fs::filesystem_error&) {
    if (replacing)
      fs::rename(previous, destination_);
    throw;
  }
  committed_ = true;
  if (replacing)
    fs::remove_all(previous, error);
}

bool WriteStagedFolder(const std::filesystem::path& out, Findings& findings,
                       const std::function<void(const StagedFolder& staged)>& write) {
  try {
    StagedFolder staged(out);
    write(staged);
    staged.commit();
  } catch (const std::exception& error) {
    findings.error(out.string(), 0, 0, error.what());
    return false;
  }
  return true;
}

}  // namespace vel3::tools
