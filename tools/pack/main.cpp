// vel3-pack: builds the issue folder the reader reads from its manifest and
// sources, checks an issue folder as the reader will see it, and draws content
// through the emulated adapter.

#include <CLI/CLI.hpp>
#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "output/png_file.h"
#include "output/shown_text.h"
#include "output/temporary_files.h"
#include "tools/pack/compat_check.h"
#include "tools/pack/finding.h"
#include "tools/pack/installed_reader.h"
#include "tools/pack/issue_build.h"
#include "tools/pack/issue_check.h"
#include "tools/pack/issue_export.h"
#include "tools/pack/issue_render.h"
#include "tools/pack/issue_site.h"
#include "version/version.h"

namespace {

// Exit statuses: 0 done (warnings allowed), 1 errors found, 2 usage.
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;

// One line of what the command did, shown as every message shows a file's
// text: the names in it come from the command line and the manifest.
void Say(const std::string& line) {
  std::cout << vel3::output::ShownText("vel3-pack: " + line) << '\n';
}

// Findings go to standard error, apart from what Say writes to standard output. Either cause alone
// gives status 1: a command that failed without recording an error, or one that finished but
// recorded some. Warnings alone with `succeeded` true give 0.
int Report(const vel3::tools::Findings& findings, bool succeeded) {
  vel3::tools::PrintFindings(findings, std::cerr);
  return succeeded && !findings.has_errors() ? 0 : kExitErrors;
}

// "all", or a count of rows from 1 up; 0 stands for all.
int RowsOption(const std::string& text) {
  if (text == "all")
    return 0;
  // The validator on --rows has let through one to six digits with a value above 0, so std::stoi
  // neither throws nor overflows here, and no typed count can collide with the 0 that stands for
  // all.
  return std::stoi(text);
}

// Draws a folder or a single file and writes the PNG, keeping the size and the wording of both
// cases in common variables so that one message at the end serves either. The paths that return
// false have recorded an error first, so Report has the cause to print.
bool Render(const std::filesystem::path& drawn, const std::filesystem::path& picture,
            const vel3::tools::RenderOptions& options, vel3::tools::Findings& findings) {
  std::string what;
  std::string failure;
  int width = 0;
  int height = 0;
  try {
    // A contact sheet is made without `options`: --rows, --font and --ice change nothing when a
    // folder is drawn.
    if (std::filesystem::is_directory(drawn)) {
      const vel3::tools::Picture sheet = vel3::tools::ContactSheet(drawn, findings);
      what = "a contact sheet of every entry's first screen in " + drawn.string();
      width = sheet.width;
      height = sheet.height;
      failure = vel3::output::WritePng(picture, width, height, sheet.rgba);
    } else {
      // The rows are read once and kept, because both the picture and the message's account of how
      // many rows were drawn are made from them.
      const std::vector<vel3::tools::TextArtRow> rows =
          vel3::tools::RenderableRows(drawn, findings);
      const vel3::tools::IndexedPicture image = vel3::tools::RenderRows(rows, options);
      what = vel3::tools::RenderedRows(rows, options) + " of " + drawn.string() + " " +
             vel3::tools::RenderedLook(options);
      width = image.width;
      height = image.height;
      failure = vel3::output::WriteIndexedPng(picture, width, height, image.indices, image.colours);
    }
  } catch (const vel3::tools::TextArtError& error) {
    findings.error(error.file(), error.line(), error.column(), error.message());
    return false;
  }
  // The PNG writers hand back the reason for a failure as text, and an empty text means that the
  // picture was written. Line and column are 0 because the fault concerns the whole file.
  if (!failure.empty()) {
    findings.error(picture.string(), 0, 0, failure);
    return false;
  }
  Say("drew " + what + " into " + picture.string() + " (" + std::to_string(width) + "x" +
      std::to_string(height) + ")");
  return true;
}

// What the command line gives each subcommand.
struct BuildArguments {
  std::string source;
  std::string out;
};

struct CheckArguments {
  std::vector<std::string> checked;
  bool list_entries = false;
  bool compat = false;
};

struct RenderArguments {
  std::string drawn;
  std::string picture;
  // Text instead of a number because "all" is allowed too; RowsOption turns it into a count after
  // parsing. The default follows the viewer's page constant, so a change there changes what a
  // plain `render` draws.
  std::string rows = std::to_string(vel3::tools::kViewerPageRows);
  std::string font = "magazine";
  bool ice = false;
};

struct ExportArguments {
  std::string exported;
  std::string out;
  vel3::tools::ExportFormats formats;
};

// `folders` takes all the positional values, the output folder last. `title` and `reader` stay
// plain strings until RunSite copies them into `options`, where an empty one becomes an optional
// without a value. The address has no such step and is parsed straight into `options`.
struct SiteArguments {
  std::vector<std::string> folders;
  std::string reader;
  std::string title;
  vel3::tools::SiteOptions options;
  bool no_reader = false;
};

// CLI11 holds references to these fields from the moment the options are added and writes through
// them while parsing. The object must therefore stay alive and in the same place until the parse
// has ended; main keeps one for all the subcommands.
struct Arguments {
  BuildArguments build;
  CheckArguments check;
  RenderArguments render;
  ExportArguments export_command;
  SiteArguments site;
};

void AddBuildOptions(CLI::App& command, Arguments& arguments) {
  BuildArguments& build = arguments.build;
  command.add_option("SOURCE", build.source, "issue source folder, holding issue.toml")->required();
  command
      .add_option("OUT", build.out, "issue folder to write; replaced whole when the build succeeds")
      ->required();
}

int RunBuild(Arguments& arguments, vel3::tools::Findings& findings) {
  vel3::tools::BuildSummary summary;
  const bool built =
      vel3::tools::BuildIssue(arguments.build.source, arguments.build.out, findings, &summary);
  if (built)
    Say(vel3::tools::SummaryLine(summary));
  return Report(findings, built);
}

void AddCheckOptions(CLI::App& command, Arguments& arguments) {
  CheckArguments& check = arguments.check;
  command
      .add_option("FOLDER", check.checked,
                  "issue folder (Vel3.Dat and the content files) or issue source folder; with "
                  "--compat any number of ANSI files and folders")
      ->required();
  command.add_flag("--entries", check.list_entries,
                   "list every entry as the reader reads it: content file, title, author, rows, "
                   "and every field of its source's SAUCE record");
  command.add_flag("--compat", check.compat,
                   "look at ANSI files for constructs the scene's renderers draw differently "
                   "(see the manual for the rules)");
}

// These rules join a flag with a count or with another flag, so they are tested after parsing.
// CLI::ValidationError is a CLI::ParseError, so main's handler prints it and the program ends with
// the usage status before a folder is opened.
void ValidateCheck(const Arguments& arguments) {
  const CheckArguments& check = arguments.check;
  if (!check.compat && check.checked.size() > 1)
    throw CLI::ValidationError("check", "give one folder, or --compat with files and folders");
  if (check.compat && check.list_entries)
    throw CLI::ValidationError("check", "--entries lists an issue's entries, not --compat files");
}

int RunCheck(Arguments& arguments, vel3::tools::Findings& findings) {
  const CheckArguments& check = arguments.check;
  if (check.compat) {
    const std::vector<std::filesystem::path> targets(check.checked.begin(), check.checked.end());
    const vel3::tools::CompatSummary summary = vel3::tools::CheckCompat(targets, findings);
    // The findings are printed before the summary line, so the summary closes the output. `true`
    // leaves the status to the findings alone, since a check has no result of its own that could
    // fail to be written. The two other kinds of check below end the same way.
    const int status = Report(findings, true);
    Say(vel3::tools::CompatSummaryLine(summary, findings));
    return status;
  }
  // The option is required and ValidateCheck allows one value without --compat, so there is
  // exactly one folder here.
  const std::filesystem::path folder = check.checked.front();
  if (vel3::tools::IsIssueSource(folder)) {
    // The list is printed from the entries that CheckIssue returns, and this branch does not call
    // it. Whether the folder is a source shows only on looking at the disk, so the usage status is
    // returned from here instead of being thrown by ValidateCheck.
    if (check.list_entries) {
      std::cerr << "check: --entries lists the entries of an issue folder; build the source "
                   "first\n";
      return kExitUsage;
    }
    const vel3::tools::BuildSummary summary = vel3::tools::CheckIssueSource(folder, findings);
    const int status = Report(findings, true);
    Say(vel3::tools::SourceCheckSummaryLine(summary, findings));
    return status;
  }
  const vel3::tools::CheckSummary summary = vel3::tools::CheckIssue(folder, findings);
  if (check.list_entries) {
    // The list goes to standard output without the prefix that Say adds, ahead of the findings and
    // the summary.
    for (const vel3::tools::CheckedEntry& entry : summary.entries) {
      std::cout << vel3::tools::CheckedEntryLine(entry) << '\n';
      for (const std::string& line : vel3::tools::CheckedEntrySauceLines(entry))
        std::cout << line << '\n';
    }
  }
  const int status = Report(findings, true);
  Say(vel3::tools::CheckSummaryLine(summary, findings));
  return status;
}

void AddRenderOptions(CLI::App& command, Arguments& arguments) {
  RenderArguments& render = arguments.render;
  command.add_option("FILE", render.drawn, "content file, source, or issue folder")->required();
  command.add_option("OUT.png", render.picture, "PNG file to write")->required();
  command
      .add_option("--rows", render.rows,
                  "how many rows of FILE to draw from the first, or \"all\" (16 lines each)")
      ->check(CLI::Validator(
          [](std::string& value) {
            // The tests run from left to right, so std::stoi sees only one to six digits, at most
            // 999999, which fits an int. "16" passes, and so does "007", later read as 7; "0",
            // "-1", "1.5" and "1000000" are refused.
            const bool count = !value.empty() && value.size() <= 6 &&
                               value.find_first_not_of("0123456789") == std::string::npos &&
                               std::stoi(value) > 0;
            // CLI11 takes an empty string from a validator as acceptance and any other as the
            // error message. `||` binds tighter than `?:`, so a count and "all" both give the
            // empty string.
            return count || value == "all" ? std::string()
                                           : "\"" + value +
                                                 "\" is neither a count of rows "
                                                 "from 1 up nor \"all\"";
          },
          "N|all"))
      ->capture_default_str();
  command
      .add_option("--font", render.font,
                  "\"magazine\": the magazine's character set with its logo glyph; "
                  "\"adapter\": the adapter's own VGA font")
      ->check(CLI::IsMember({"magazine", "adapter"}))
      ->capture_default_str();
  command.add_flag("--ice", render.ice,
                   "attribute bit 7 as a bright background (iCE colours, as the artist meant) "
                   "instead of blinking, as the reader shows it");
}

int RunRender(Arguments& arguments, vel3::tools::Findings& findings) {
  const RenderArguments& render = arguments.render;
  // IsMember has limited the font to two names, so whatever is not "adapter" is "magazine" here. A
  // name added to that list needs a case here too, or it would be drawn with the magazine's font.
  const vel3::tools::RenderOptions options{
      .rows = RowsOption(render.rows),
      .font = render.font == "adapter" ? vel3::tools::RenderFont::kAdapter
                                       : vel3::tools::RenderFont::kMagazine,
      .bit7 = render.ice ? vel3::tools::AttributeBit7::kBrightBackground
                         : vel3::tools::AttributeBit7::kBlink,
  };
  return Report(findings, Render(render.drawn, render.picture, options, findings));
}

void AddExportOptions(CLI::App& command, Arguments& arguments) {
  ExportArguments& exported = arguments.export_command;
  command.add_option("FOLDER", exported.exported, "issue folder (Vel3.Dat and the content files)")
      ->required();
  command.add_option("OUT", exported.out, "folder to write; replaced whole when it succeeds")
      ->required();
  command.add_flag("--text", exported.formats.text, "write every entry as UTF-8 text");
  command.add_flag("--ansi", exported.formats.ansi, "write every entry as ANSI art");
}

void ValidateExport(const Arguments& arguments) {
  const vel3::tools::ExportFormats& formats = arguments.export_command.formats;
  if (!formats.text && !formats.ansi)
    throw CLI::ValidationError("export", "give --text, --ansi or both");
}

int RunExport(Arguments& arguments, vel3::tools::Findings& findings) {
  const ExportArguments& exported = arguments.export_command;
  const vel3::tools::MadeFolder result = vel3::tools::ExportIssue(
      exported.exported, exported.out, exported.formats, vel3::tools::SauceDateToday(), findings);
  if (result.written)
    Say("wrote " + std::to_string(result.entries) + " entries into " + exported.out);
  return Report(findings, result.written);
}

void AddSiteOptions(CLI::App& command, Arguments& arguments) {
  SiteArguments& site = arguments.site;
  // One option takes all the positional values, two or more with no upper limit, because the
  // issues are a list of open length with OUT behind it. RunSite splits them: from `site A B OUT`
  // it gets the issues A and B and the output folder OUT.
  command
      .add_option("FOLDER... OUT", site.folders,
                  "issue folders (Vel3.Dat and the content files) or issues' sources "
                  "(issue.toml), which are built first; then the folder to write, replaced whole "
                  "when it succeeds")
      ->required()
      ->expected(2, -1);
  command.add_option("--title", site.title,
                     "the site's name on the pages (default: the title of issue.toml, which "
                     "vel3-pack build keeps in the issue folder's site.toml; for a shelf \"The "
                     "shelf\", and each issue goes by its own)");
  command
      .add_option("--address", site.options.address,
                  "the address the site is published at (http:// or https://), which the "
                  "previews of shared links need whole; without it they are relative")
      ->check([](const std::string& address) {
        // Only the scheme is tested, in lower case; the rest of the address goes on as typed. When
        // --address is left out the validator does not run and the address stays empty.
        return address.starts_with("https://") || address.starts_with("http://")
                   ? std::string()
                   : "the address is a web address: http://... or https://...";
      });
  // This flag has to be added before --reader, because excludes() looks its name up among the
  // options the command already has and throws when it is not found.
  command.add_flag("--no-reader", site.no_reader, "make the site without the web reader");
  command
      .add_option("--reader", site.reader,
                  "the web reader's folder (default: the one installed with vel3-pack, " +
                      vel3::tools::InstalledReaderFolder().string() + ")")
      ->excludes("--no-reader");
}

// Completes the options that parsing left half filled, settles which reader goes with the site,
// separates the issues from the output folder and hands all of it to BuildSite. `options` is a
// reference into `arguments`, so the changes are made in place.
int RunSite(Arguments& arguments, vel3::tools::Findings& findings) {
  SiteArguments& site = arguments.site;
  vel3::tools::SiteOptions& options = site.options;
  // An empty title, whether left out or given as "", leaves the optional without a value, and the
  // site then falls back on the issue's own name.
  if (!site.title.empty())
    options.title = site.title;
  // SiteOptions asks for an address that ends with a slash, so one typed without it gains it here.
  // The empty address must stay empty, since that is how the options say that none was told.
  if (!options.address.empty() && !options.address.ends_with('/'))
    options.address += '/';
  // A folder given with --reader is taken as it is, without a look at the disk. With neither
  // option the installed reader is used if its folder exists; if not, a warning is recorded and
  // the site is made without a reader, which still allows status 0. With --no-reader both branches
  // are passed over and no warning appears.
  if (!site.reader.empty()) {
    options.reader = site.reader;
  } else if (!site.no_reader) {
    const std::filesystem::path installed = vel3::tools::InstalledReaderFolder();
    if (std::filesystem::is_directory(installed)) {
      options.reader = installed;
    } else {
      findings.warning(installed.string(), 0, 0,
                       "no web reader is installed there: the site has none (--reader gives "
                       "one)");
    }
  }
  const std::string site_out = site.folders.back();
  // Everything but the last value is an issue. The option's minimum of two values leaves at least
  // one here and keeps `end() - 1` valid.
  const std::vector<std::filesystem::path> issues(site.folders.begin(), site.folders.end() - 1);
  const vel3::tools::MadeFolder result =
      vel3::tools::BuildSite(issues, site_out, options, findings);
  if (result.written) {
    Say("wrote the site of " + std::to_string(result.entries) + " entries into " + site_out +
        (options.reader ? ", with the reader" : ", without a reader"));
  }
  return Report(findings, result.written);
}

// One of vel3-pack's subcommands: its name and help as --help shows them,
// the arguments and options it adds, what it finds wrong with them beyond
// what CLI11 checks (a CLI::ValidationError), and what it does.
struct Subcommand {
  const char* name;
  const char* help;
  void (*add_options)(CLI::App& command, Arguments& arguments);
  void (*validate)(const Arguments& arguments);
  int (*run)(Arguments& arguments, vel3::tools::Findings& findings);
};

// Fills the `validate` place of subcommands without rules of their own, so that main can call
// through the pointer without testing it.
void NothingToValidate(const Arguments&) {}

// In the order --help lists them.
constexpr std::array<Subcommand, 5> kSubcommands{{
    {"build", "Pack SOURCE/issue.toml and its sources into OUT (Vel3.Dat and the content files).",
     AddBuildOptions, NothingToValidate, RunBuild},
    {"check",
     "Check FOLDER as the reader will see it: the index, its readers, the content files; or an "
     "issue source folder (issue.toml) as the build will find it, with what the scene's "
     "renderers draw differently in its scene-art sources as warnings. With --compat: what the "
     "scene's renderers draw differently in each file of scene art, or folder of them.",
     AddCheckOptions, ValidateCheck, RunCheck},
    {"render",
     "Draw FILE (.bin content file, .txt text art, .ans ANSI art) as the viewer's first page "
     "shows its content (16 rows, without the viewer's 8-row header), or FOLDER as a contact "
     "sheet of every entry's first screen of 25 rows, into OUT.png.",
     AddRenderOptions, NothingToValidate, RunRender},
    {"export",
     "Write every entry of FOLDER into OUT as KEY-N.txt (plain UTF-8 text) and/or KEY-N.ans "
     "(ANSI art with a SAUCE record, and an issue.toml that `vel3-pack build` packs into the "
     "same content files again).",
     AddExportOptions, ValidateExport, RunExport},
    {"site",
     "Write FOLDER as a static web site into OUT: index.html with the sections, the entries and "
     "a search box, a page per entry with its text in the magazine's colours and pictures of "
     "it, and the web reader with the issue in reader/ (reader/#arti/4 opens it at that "
     "entry). Several FOLDERs make a shelf: each issue's site in a folder of its own, with a "
     "page of the issues, a page per author and per group, catalogue.json and one search "
     "across all. Every link is relative, and the site reads the same from a folder on a "
     "disk as from a server.",
     AddSiteOptions, NothingToValidate, RunSite},
}};

}  // namespace

// Registers the subcommands, parses, runs the chosen one's own validation and then the command.
// Faults in the command line end with status 2 from the first handler; what is thrown while the
// command runs becomes a finding and ends with status 1.
int main(int argc, char** argv) {
  // A build, an export or a site killed half way leaves nothing behind.
  vel3::output::RemoveTemporariesOnSignals(vel3::output::CoveredSignals::kAll);
  CLI::App app("vel3-pack: the editors' content tool for the magazine's issue folder");
  app.set_version_flag("--version", vel3::VersionText("vel3-pack"), vel3::kVersionHelp);
  // Exactly one: a command line with no subcommand is a parse error, unless it asks for the help
  // or the version.
  app.require_subcommand(1);

  Arguments arguments;
  std::array<CLI::App*, kSubcommands.size()> commands{};
  // `commands` and `kSubcommands` share their index, which is how the parsed command is matched to
  // its functions below. Every subcommand's options must be added before parse, whichever of them
  // is then used.
  for (std::size_t at = 0; at < kSubcommands.size(); ++at) {
    commands[at] = app.add_subcommand(kSubcommands[at].name, kSubcommands[at].help);
    kSubcommands[at].add_options(*commands[at], arguments);
  }
  const Subcommand* chosen = nullptr;
  try {
    app.parse(argc, argv);
    for (std::size_t at = 0; at < kSubcommands.size(); ++at) {
      // A CLI::App converts to true when the command line named it.
      if (*commands[at])
        chosen = &kSubcommands[at];
    }
    // Called inside the try so that a ValidationError from it is printed and turned into a status
    // just as CLI11's own errors are.
    if (chosen)
      chosen->validate(arguments);
  } catch (const CLI::ParseError& error) {
    // --help and --version arrive here as exceptions too; exit prints their text and returns 0.
    // For real errors it prints the message and returns one of CLI11's own codes, all of which
    // become the one usage status.
    const int status = app.exit(error);
    return status == 0 ? 0 : kExitUsage;
  }
  if (!chosen)
    return kExitUsage;

  vel3::tools::Findings findings;
  // Each command reports the faults it expects as findings; anything the
  // file system throws beyond those is one more, never an abort.
  try {
    return chosen->run(arguments, findings);
  } catch (const vel3::tools::TextArtError& error) {
    // Keeps the file, line and column that the art's error carries, which the general handler
    // below has no way to give. Render catches its own, so this serves the other commands.
    findings.error(error.file(), error.line(), error.column(), error.message());
    return Report(findings, false);
  } catch (const std::exception& error) {
    findings.error("vel3-pack", 0, 0, error.what());
    // `findings` is declared outside the try, so what the command had gathered before the
    // exception is printed along with it.
    return Report(findings, false);
  }
}
