// vel3-textart: turns text-art sources into content-file rows or built-in
// pictures. See README.md for the source format.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "output/output_file.h"
#include "output/png_file.h"
#include "output/shown_text.h"
#include "output/temporary_files.h"
#include "tools/textart/render.h"
#include "tools/textart/text_art.h"
#include "version/version.h"

namespace {

// Writes the whole file or nothing: a half-written output would look up to
// date to the build.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // An empty string means success. Any failure becomes an exception, so main's last catch reports
  // it and the exit code is 1.
  if (const std::string failure = vel3::output::WriteOutputFile(path, bytes); !failure.empty())
    throw std::runtime_error(failure);
}

// The rows are joined with no header and no separators, so the file is 160 bytes for each source
// line, and an empty source gives an empty file. Conversion ends before the output is touched: a
// fault in the source throws and leaves an earlier output as it was.
void WriteRows(const std::string& source, const std::string& output) {
  const auto rows = vel3::tools::ConvertTextArtFile(source);
  std::string bytes;
  for (const auto& row : rows)
    bytes.append(row.begin(), row.end());
  WriteFile(output, bytes);
}

void WritePicture(const std::string& source, const std::string& output,
                  const std::string& cpp_namespace, const std::string& symbol) {
  // The full source path goes along here because a picture of more than 100 rows is reported under
  // that name.
  const auto image = vel3::tools::BuildScreenImage(vel3::tools::ConvertTextArtFile(source), source);
  // Only the last part of the path is handed on, so the generated source does not depend on the
  // folder the tool was given.
  const std::string name = std::filesystem::path(source).filename().string();
  WriteFile(output, vel3::tools::PictureSource(image, cpp_namespace, symbol, name));
}

void WriteRendering(const std::string& source, const std::string& output,
                    vel3::tools::RenderFont font) {
  const auto rows = vel3::tools::ConvertTextArtFile(source);
  const auto image = std::make_unique<vel3::machine::FrameImage>();
  // With no fourth argument, attribute bit 7 keeps its default meaning, blinking.
  vel3::tools::RenderTextArt(rows, font, image->rgba);
  const std::string failure = vel3::output::WritePng(output, *image);
  if (!failure.empty())
    throw std::runtime_error(failure);
}

CLI::Validator MatchingValidator(const std::string& pattern, const std::string& what) {
  const std::regex expression(pattern);
  return CLI::Validator(
      [expression, what](std::string& value) {
        // CLI11 takes an empty string as acceptance and other text as the error. The expression is
        // captured by value because the validator outlives this call, and regex_match must cover
        // the whole value: "a::b" passes as a namespace, "a::" does not.
        return std::regex_match(value, expression) ? std::string() : value + " is not " + what;
      },
      "", what);
}

}  // namespace

int main(int argc, char** argv) {
  vel3::output::RemoveTemporariesOnSignals(vel3::output::CoveredSignals::kAll);
  CLI::App app{"Turns text-art sources (UTF-8, pipe colour codes) into screen rows."};
  app.set_version_flag("--version", vel3::VersionText("vel3-textart"), vel3::kVersionHelp);
  // Exactly one subcommand must be given, so just one of the three branches at the end runs.
  app.require_subcommand(1);

  // The options keep references to these variables, so they must live until parsing is done. The
  // subcommands can share source and output because only one of them is parsed.
  std::string source;
  std::string output;
  std::string cpp_namespace;
  std::string symbol;

  CLI::App* rows = app.add_subcommand("rows", "Write the rows of 160 bytes (a content file).");
  rows->add_option("SOURCE", source, "text-art source")->required();
  rows->add_option("OUT.bin", output, "file to write")->required();

  CLI::App* picture = app.add_subcommand(
      "picture", "Write a C++ source defining the 100-row picture, header included.");
  picture->add_option("SOURCE", source, "text-art source of at most 100 rows")->required();
  picture->add_option("OUT.cpp", output, "file to write")->required();
  const std::string identifier = "[A-Za-z_][A-Za-z0-9_]*";
  picture->add_option("--namespace", cpp_namespace, "namespace of the symbol, e.g. vel3::resources")
      ->required()
      ->check(MatchingValidator(identifier + "(::" + identifier + ")*", "a C++ namespace"));
  picture->add_option("--name", symbol, "name of the std::array to define")
      ->required()
      ->check(MatchingValidator(identifier, "a C++ identifier"));

  vel3::tools::RenderFont font = vel3::tools::RenderFont::kMagazine;
  CLI::App* render = app.add_subcommand(
      "render", "Draw the first 25 rows through the emulated adapter as a 720x400 PNG.");
  render->add_option("SOURCE", source, "text-art source")->required();
  render->add_option("OUT.png", output, "file to write")->required();
  const std::map<std::string, vel3::tools::RenderFont> fonts = {
      {"magazine", vel3::tools::RenderFont::kMagazine},
      {"adapter", vel3::tools::RenderFont::kAdapter}};
  // The transformer replaces the word by its enumerator before it is stored in font, and refuses
  // words outside the map.
  render
      ->add_option("--font", font,
                   "magazine (with the logo for c, the default) or adapter (the card's own)")
      ->transform(CLI::CheckedTransformer(fonts));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for --help and --version, with the code Success; exit prints the text and
    // those end with 0. Real usage errors give 2, which keeps them apart from the 1 of a failed
    // conversion.
    const int code = app.exit(error);
    return error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success) ? code : 2;
  }

  try {
    if (*rows)
      WriteRows(source, output);
    if (*picture)
      WritePicture(source, output, cpp_namespace, symbol);
    if (*render)
      WriteRendering(source, output, font);
  } catch (const std::exception& error) {
    std::cerr << vel3::output::ShownText(error.what()) << "\n";
    return 1;
  }
  return 0;
}
