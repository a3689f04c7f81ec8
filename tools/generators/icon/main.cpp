// vel3-icon LOGO.txt OUT: draws the desktop icon from the first glyph of the
// font source LOGO.txt into OUT as an icon theme's folders hold it:
// OUT/NxN/apps/vel3.png for every size, and OUT/scalable/apps/vel3.svg.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "output/png_file.h"
#include "tools/generators/fonts/font_source.h"
#include "tools/generators/icon/icon.h"

namespace fs = std::filesystem;

namespace {

// Creates the folder of `path`; returns false with the message written when
// it cannot be made.
bool MakeFolderOf(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error)
    std::cerr << "vel3-icon: cannot make " << path.parent_path().string() << ": " << error.message()
              << "\n";
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vel3-icon LOGO.txt OUT\n"
                 "Draws the icon from the first glyph of LOGO.txt into OUT/NxN/apps/vel3.png "
                 "and OUT/scalable/apps/vel3.svg.\n";
    return 2;
  }
  const std::optional<std::vector<vel3::tools::Glyph>> glyphs =
      vel3::tools::ReadFontSourceOrReport(argv[1]);
  if (!glyphs)
    return 1;
  if (glyphs->empty()) {
    std::cerr << "vel3-icon: " << argv[1] << " holds no glyph\n";
    return 1;
  }
  const vel3::tools::Glyph& logo = glyphs->front();
  const fs::path out = argv[2];

  for (const int size : vel3::tools::kIconSizes) {
    const std::string side = std::to_string(size);
    const fs::path png = out / (side + "x" + side) / "apps" / "vel3.png";
    if (!MakeFolderOf(png))
      return 1;
    const std::string failure =
        vel3::output::WritePng(png, size, size, vel3::tools::DrawIcon(logo, size));
    if (!failure.empty()) {
      std::cerr << "vel3-icon: " << failure << "\n";
      return 1;
    }
  }
  const fs::path svg = out / "scalable" / "apps" / "vel3.svg";
  if (!MakeFolderOf(svg))
    return 1;
  std::ofstream file(svg, std::ios::binary);
  file << vel3::tools::IconSvg(logo);
  if (!file.flush()) {
    std::cerr << "vel3-icon: cannot write " << svg.string() << "\n";
    return 1;
  }
  std::cout << "vel3-icon: wrote " << std::size(vel3::tools::kIconSizes)
            << " PNG icons and an SVG into " << out.string() << "\n";
  return 0;
}
