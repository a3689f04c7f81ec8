#pragma once

// What a test's run wrote into a file, whole or line by line.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vel3::testing {

// The bytes of the file; empty when it cannot be read.
inline std::string FileContents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace vel3::testing
