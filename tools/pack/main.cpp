// vel3-pack: builds the issue folder the reader reads from its manifest and
// sources, checks an issue folder as the reader will see it, and draws content
// through the emulated adapter.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/pack/finding.h"
#include "tools/pack/issue_build.h"

namespace {

// Exit statuses: 0 done (warnings allowed), 1 errors found, 2 usage.
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;

int Report(const vel3::tools::Findings& findings, bool succeeded) {
  vel3::tools::PrintFindings(findings, std::cerr);
  return succeeded && !findings.has_errors() ? 0 : kExitErrors;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("vel3-pack: the editors' content tool for the magazine's issue folder");
  app.require_subcommand(1);

  std::string source;
  std::string out;
  CLI::App* build = app.add_subcommand(
      "build", "Pack SOURCE/issue.toml and its sources into OUT (Vel3.Dat and the content files).");
  build->add_option("SOURCE", source, "issue source folder, holding issue.toml")->required();
  build->add_option("OUT", out, "issue folder to write; replaced whole when the build succeeds")
      ->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kExitUsage;
  }

  vel3::tools::Findings findings;
  if (*build) {
    const bool built = vel3::tools::BuildIssue(source, out, findings);
    return Report(findings, built);
  }
  return kExitUsage;
}
