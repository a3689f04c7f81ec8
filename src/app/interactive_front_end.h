#pragma once

// The front ends for a person: the window, or the terminal (its picture, or
// its words).

#include <filesystem>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "frontends/interactive/interactive_front_end.h"

namespace vel3::app {

// Opens the front end that the command line names (the window, the terminal or
// its words), or, when it names none, the window when a display can be opened and
// otherwise the terminal when standard input and output are one. Returns
// null, with a message that says how to choose, when it cannot be opened.
std::unique_ptr<frontends::InteractiveFrontEnd> OpenInteractiveFrontEnd(
    const CommandLine& command_line, std::string& error);

// The window's title for the magazine in `folder`: "vel3 — issue" for the
// folder issue (or issue/, or . in it), the folder as it was named rather
// than where a link to it leads; "vel3" for the root.
std::string WindowTitle(const std::filesystem::path& folder);

}  // namespace vel3::app
