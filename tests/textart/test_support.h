#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "tools/textart/text_art.h"

namespace vel3::tools {

// A GoogleTest parameter name made of a case's description.
inline std::string TestName(std::string_view description) {
  std::string name;
  for (const char character : description) {
    name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
  }
  return name;
}

// The error an action throws, if it throws one.
template <typename Action>
std::optional<TextArtError> ErrorOf(Action action) {
  try {
    action();
  } catch (const TextArtError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace vel3::tools
