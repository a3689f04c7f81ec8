#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <vector>

#include "app/exit_status.h"

namespace vel3::app {
namespace {

// The front ends this build has; the terminal and the window join the list
// as they are built.
const std::vector<std::string> kFrontEnds{"headless"};

constexpr const char* kDescription =
    "vel3 reads the disk magazine in FOLDER on an emulated VGA PC.";

constexpr const char* kFooter = R"(
Key scripts (--keys, --keys-file) are whitespace-separated tokens: the keys
Enter Esc Up Down Left Right PgUp PgDn Home End F1..F10 Space Tab Backspace
Ctrl-Break, or 'x' for the character x. A key is typed the next time the
program waits for one; +N before a key types it N ms of machine time after
the key before it, whether the program waits or not.

Exit status:
  the program's own exit code when it ends by itself
  64   bad usage: an unknown option, an unknown key token, a missing folder
  70   an internal error of vel3
  74   an output file cannot be written (the message names it)
  254  the key script ran out while the program waited for a key
       (the outputs are written first))";

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& command_line,
                                    std::ostream& out, std::ostream& err) {
  CLI::App cli{kDescription, "vel3"};
  cli.footer(kFooter);
  cli.add_option("FOLDER", command_line.folder,
                 "the magazine folder, which is the DOS current directory")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  cli.add_option("--frontend", command_line.front_end, "how the screen is shown")
      ->check(CLI::IsMember(kFrontEnds))
      ->capture_default_str();
  CLI::Option* keys =
      cli.add_option("--keys", command_line.keys, "the key script")->type_name("SCRIPT");
  cli.add_option("--keys-file", command_line.keys_file, "read the key script from FILE")
      ->check(CLI::ExistingFile)
      ->excludes(keys);
  cli.add_option("--screenshot", command_line.screenshot,
                 "write the last frame shown as a PNG picture")
      ->type_name("FILE.png");
  cli.add_option("--dump", command_line.dump,
                 "write the 80x25 cells shown at the end, character then attribute (4000 bytes)")
      ->type_name("FILE");
  cli.add_option("--frames", command_line.frames_directory,
                 "write every frame shown as DIR/frame-NNNNNN.png")
      ->type_name("DIR");
  cli.add_option("--trace", command_line.trace,
                 "write one line per frame: time in ms, start address, preset row scan, line "
                 "compare, picture hash")
      ->type_name("FILE");
  cli.add_option("--speed", command_line.speed_factor,
                 "run the hardware accesses FACTOR times as fast as the period PC")
      ->check(CLI::PositiveNumber)
      ->type_name("FACTOR")
      ->capture_default_str();
  cli.add_option("--drive-c", command_line.drive_c, "the host folder that stands for drive C:")
      ->check(CLI::ExistingDirectory)
      ->type_name("FOLDER");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return kExitHelp;
  } catch (const CLI::ParseError& error) {
    err << "vel3: " << error.what() << "\nRun vel3 --help for the options.\n";
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace vel3::app
