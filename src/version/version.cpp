/*
 * Builds the version line from build constants, leaving out the parenthesised part when
 * kBuildCommit is empty.
 */
#include "version/version.h"

#include "version/build_info.h"

namespace vel3 {

std::string VersionText(std::string_view command) {
  std::string text = std::string(command) + " " + kProjectVersion;
  if (*kBuildCommit != '\0')
    text += std::string(" (commit ") + kBuildCommit + ")";
  return text;
}

}  // namespace vel3
