#pragma once

// What --version prints for each command.

#include <string>
#include <string_view>

namespace vel3 {

// "COMMAND VERSION", with "(commit C)" after it when the build was made from a
// git checkout: "vel3-pack 0.1 (commit 034bde7a1b2c)".
std::string VersionText(std::string_view command);

// The help line of --version.
inline constexpr const char* kVersionHelp =
    "print the command's version (and the commit it was built from) and end";

}  // namespace vel3
