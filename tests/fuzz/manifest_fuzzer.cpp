// The issue manifest read, checked, packed and the packed issue checked, on
// arbitrary manifests over the sources of the bundled issue.
//
// What must hold: reading never fails other than by its findings; a manifest
// that builds gives an issue that `vel3-pack check` finds no error in (what
// build accepts, the reader reads); a manifest whose reading or rules give an
// error never builds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_machine.h"
#include "tools/pack/issue_build.h"
#include "tools/pack/issue_check.h"
#include "tools/pack/manifest.h"

namespace {

namespace fs = std::filesystem;

using vel3::fuzz::Require;

// A copy of the bundled issue's sources, made once: the manifest of each input
// is written over its issue.toml.
struct Scratch {
  fs::path root = fs::temp_directory_path() / ("vel3-manifest-fuzz-" + std::to_string(::getpid()));
  fs::path source = root / "source";
  fs::path out = root / "out";

  Scratch() {
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(VEL3_ISSUE_SOURCES, source, fs::copy_options::recursive);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

std::string Listed(const vel3::tools::Findings& findings) {
  std::string text;
  for (const vel3::tools::Finding& finding : findings.list())
    text += finding.file + ": " + finding.message + "\n";
  return text;
}

}  // namespace

// A manifest as vel3-pack reads it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  vel3::fuzz::FuzzInputsUpTo(vel3::tools::kMostManifestBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  const fs::path manifest = scratch.source / vel3::tools::kManifestName;
  std::ofstream(manifest, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  vel3::tools::Findings read_findings;
  const std::optional<vel3::tools::IssueManifest> read =
      vel3::tools::ReadManifest(manifest, read_findings);
  if (read)
    vel3::tools::CheckManifest(*read, read_findings);
  const bool faulty = !read || read_findings.has_errors();

  vel3::tools::Findings build_findings;
  const bool built = vel3::tools::BuildIssue(scratch.source, scratch.out, build_findings);
  Require(!(built && faulty),
          [&] { return "a manifest with errors built:\n" + Listed(read_findings); });
  if (!built)
    return 0;
  vel3::tools::Findings check_findings;
  vel3::tools::CheckIssue(scratch.out, check_findings);
  Require(!check_findings.has_errors(),
          [&] { return "a built issue fails its check:\n" + Listed(check_findings); });
  return 0;
}
