#pragma once

// Text in double quotes as JSON and TOML both read it back: quotes,
// backslashes, control characters and DEL escaped (\", \\, \u001b), every
// other byte (UTF-8 included) as it is.

#include <string>
#include <string_view>

namespace vel3::tools {

std::string QuotedString(std::string_view text);

}  // namespace vel3::tools
