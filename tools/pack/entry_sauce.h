#pragma once

// The SAUCE record of an entry's source, kept in the issue folder beside the
// entry's content file ("Urdo.Bin" has "Urdo.Sau"): its comment block and
// record byte for byte, so that check can show every field and export can
// write the record back as the source had it. The reader never opens it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/importers/sauce.h"

namespace vel3::tools {

// "Urdo.Sau" for "Urdo.Bin".
std::string SauceFileNameOf(std::string_view content_file_name);

struct EntrySauce {
  std::optional<SauceRecord> record;
  // Why a file of that name is not a record, when it is not.
  std::string fault;
};

// The record kept for the content file `content_file_name` of `folder`: none
// when there is no such file, a fault when the file is not a SAUCE record.
EntrySauce ReadEntrySauce(const std::filesystem::path& folder, std::string_view content_file_name);

// One line per field, "INDENTSAUCE title: Harbour lights", code page 437
// text as its Unicode characters.
std::vector<std::string> SauceLines(const SauceRecord& record, std::string_view indent);

}  // namespace vel3::tools
