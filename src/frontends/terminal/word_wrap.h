#pragma once

// Text broken into lines at blanks, for messages on a terminal of any width.

#include <string>
#include <string_view>
#include <vector>

namespace vel3::frontends {

// The words of `text` (ASCII, separated by blanks) in lines of at most `width`
// characters, as many words a line as fit; a word longer than a line is cut.
std::vector<std::string> WrapAtWords(std::string_view text, int width);

}  // namespace vel3::frontends
