#pragma once

// The fixed files of the web site (tools/pack/site/), built in.

#include <string_view>

namespace vel3::tools {

// site.css without the colour rules, which come from the adapter's palette.
extern const std::string_view kSiteStyle;
// search.js, the contents page's search box.
extern const std::string_view kSearchScript;
// look.js, the entry pages' choice between the magazine's and readable colours.
extern const std::string_view kLookScript;

}  // namespace vel3::tools
