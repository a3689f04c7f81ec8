#include "tools/pack/issue_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include "content/content_file_table.h"
#include "machine/dos_path.h"
#include "tools/pack/index_file.h"

namespace vel3::tools {
namespace {

namespace fs = std::filesystem;

// A name beside the destination that no other build picks at the same time.
fs::path SiblingOf(const fs::path& destination, std::string_view purpose) {
  std::random_device random;
  const std::string tag = std::to_string(random() % 1000000);
  return destination.parent_path() /
         ("." + destination.filename().string() + "." + std::string(purpose) + "-" + tag);
}

// Absolute and without a trailing separator, so that the folder has a name
// and a parent.
fs::path Normalized(const fs::path& path) {
  fs::path normal = fs::absolute(path).lexically_normal();
  if (normal.filename().empty())
    normal = normal.parent_path();
  return normal;
}

// Whether `path` is `folder` or lies somewhere inside it.
bool LiesIn(const fs::path& path, const fs::path& folder) {
  const fs::path relative =
      fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::optional<fs::path> FindIssueFile(const fs::path& folder, std::string_view name) {
  fs::path host_path;
  if (machine::ResolveDosPath(name, machine::DosDrives{folder, std::nullopt}, host_path) !=
      machine::DosError::kNone) {
    return std::nullopt;
  }
  return host_path;
}

std::optional<std::string> ReadIssueFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad())
    return std::nullopt;
  return bytes;
}

std::optional<std::string_view> ContentFileNameOf(std::string_view key, int item) {
  for (const content::ContentFileRow& row : content::ContentFileTable) {
    if (row.key == key && item >= 1 && item <= static_cast<int>(row.names.size()))
      return row.names[static_cast<std::size_t>(item - 1)];
  }
  return std::nullopt;
}

std::optional<std::string> ReplaceRefusal(const fs::path& destination, const fs::path& source,
                                          std::string_view mark) {
  const std::string name = destination.string();
  if (LiesIn(source, destination))
    return name + " holds the issue's sources; the output goes elsewhere";
  std::error_code error;
  if (!fs::exists(destination, error))
    return std::nullopt;
  if (!fs::is_directory(destination, error))
    return name + " exists and is not a folder";
  if (!fs::is_empty(destination, error) && !FindIssueFile(destination, mark)) {
    return name + " is a folder with files but no " + std::string(mark) + "; it is not replaced";
  }
  return std::nullopt;
}

StagedFolder::StagedFolder(fs::path destination)
    : destination_(Normalized(destination)), staging_(SiblingOf(destination_, "pack")) {
  fs::create_directories(destination_.parent_path());
  fs::create_directory(staging_);
}

StagedFolder::~StagedFolder() {
  if (!committed_) {
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
  }
}

void StagedFolder::write_file(std::string_view name, std::string_view bytes) const {
  const fs::path path = staging_ / name;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

void StagedFolder::commit() {
  std::error_code error;
  const bool replacing = fs::exists(destination_, error);
  const fs::path previous = SiblingOf(destination_, "previous");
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

}  // namespace vel3::tools
