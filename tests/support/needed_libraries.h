#pragma once

// The shared libraries an executable or a module names in its dynamic
// section, as readelf shows them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vel3::testing {

inline std::vector<std::string> NeededLibraries(const std::filesystem::path& executable) {
  const std::string command = "readelf -d '" + executable.string() + "'";
  FILE* output = ::popen(command.c_str(), "r");
  std::vector<std::string> needed;
  if (!output)
    return needed;
  char line[1024];
  while (std::fgets(line, sizeof line, output)) {
    const std::string text = line;
    const std::size_t open =
        text.find("(NEEDED)") != std::string::npos ? text.find('[') : text.npos;
    if (open != std::string::npos)
      needed.push_back(text.substr(open + 1, text.find(']', open) - open - 1));
  }
  EXPECT_EQ(::pclose(output), 0) << command;
  return needed;
}

}  // namespace vel3::testing
