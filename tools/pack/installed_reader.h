#pragma once

// The web reader installed with vel3-pack (share/vel3/web/ beside the bin/
// that holds it, whatever the prefix), which `vel3-pack site` puts beside the
// sites it makes unless told another.

#include <filesystem>

namespace vel3::tools {

// Where the install rules put the reader, seen from the running vel3-pack;
// empty when the running executable cannot be found.
std::filesystem::path InstalledReaderFolder();

}  // namespace vel3::tools
