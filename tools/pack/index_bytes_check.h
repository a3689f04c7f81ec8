#pragma once

#include <string>
#include <string_view>

#include "tools/pack/finding.h"

namespace vel3::tools {

// The index file's bytes: CR LF line ends, and no 1Ah byte that would end the
// file early for the reader (one as the very last byte is the usual end of a
// DOS text file). Line numbers count every line end, an LF alone too, as an
// editor shows the file.
void CheckIndexBytes(std::string_view bytes, const std::string& file, Findings& findings);

}  // namespace vel3::tools
