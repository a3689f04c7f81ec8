#pragma once

// The front ends for a person: the window, or the terminal.

#include <memory>
#include <string>

#include "app/command_line.h"
#include "frontends/interactive/interactive_front_end.h"

namespace vel3::app {

// Opens the front end that the command line names ("window" or "terminal"),
// or, when it names none, the window when a display can be opened and
// otherwise the terminal when standard input and output are one. Returns
// null, with a message that says how to choose, when it cannot be opened.
std::unique_ptr<frontends::InteractiveFrontEnd> OpenInteractiveFrontEnd(
    const CommandLine& command_line, std::string& error);

}  // namespace vel3::app
