/*
 * Turns the arguments of the vel3 command into a filled CommandLine, or into the exit status with
 * which the process ends at once. Parsing runs in three stages: CLI11 checks each value and stores
 * it, the recording options are then held against the kind of recording asked for, and last a
 * folder is chosen if none was named. One table of front ends serves the check of a typed name,
 * the lookup of its kind and the way back from kind to name. Sizes are parsed by the same function
 * in the check and in the storing callback, so the callback can rely on a result.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/exit_status.h"
#include "app/issue_folder.h"
#include "frontends/recording/recording.h"
#include "machine/timing.h"
#include "output/shown_text.h"
#include "version/version.h"

namespace vel3::app {
namespace {

// One row ties the word typed after --frontend to its kind. The lookups in both directions search
// these rows, so a name is spelled in one place.
struct NamedFrontEnd {
  std::string_view name;
  FrontEndKind kind;
};

// In the order --help lists them.
constexpr std::array<NamedFrontEnd, 4> kFrontEnds{{
    {"window", FrontEndKind::kWindow},
    {"terminal", FrontEndKind::kTerminal},
    {"text", FrontEndKind::kText},
    {"headless", FrontEndKind::kHeadless},
}};

// Gives CLI::IsMember its list from the table, so that a name which passes the check is sure to be
// found by the lookup that follows.
std::vector<std::string> FrontEndNames() {
  std::vector<std::string> names;
  for (const NamedFrontEnd& front_end : kFrontEnds)
    names.emplace_back(front_end.name);
  return names;
}

// `name` is one of kFrontEnds' (--frontend checks it first).
FrontEndKind FrontEndNamed(std::string_view name) {
  // The result of the search is used without a test for the end of the table, which is why the
  // name must have been checked before.
  return std::find_if(kFrontEnds.begin(), kFrontEnds.end(),
                      [name](const NamedFrontEnd& front_end) { return front_end.name == name; })
      ->kind;
}

// The words are matched exactly and stored as typed, so code that reads the chosen colours or
// character set compares against these spellings.
const std::vector<std::string> kColourKinds{"24bit", "256", "16", "8"};
const std::vector<std::string> kCharsets{"utf-8", "cp437"};

constexpr const char* kDescription =
    "vel3 reads the disk magazine in FOLDER on an emulated VGA PC.";

// Plain text shown after the options. The exit statuses, the key names and the time limits are
// written out by hand here, so a change to one of them in the code has to be repeated in this
// text.
constexpr const char* kFooter = R"(
Key scripts (--keys, --keys-file) are whitespace-separated tokens: the keys
Enter Esc Up Down Left Right PgUp PgDn Home End F1..F10 Space Tab Backspace
Ctrl-Break, or 'x' for the character x. A key is typed the next time the
program waits for one; +N before a key types it N ms of machine time after
the key before it, whether the program waits or not.

Front ends (--frontend): the window (SDL2) when a display can be opened,
otherwise the terminal when standard input and output are one; headless,
with keys from a key script, when a key script, a dump, frames or a trace is
given.
In the window Alt+Enter or F11 switches to fullscreen and back; Ctrl+C,
Ctrl+Break and closing the window work as Ctrl-Break. In the terminal Ctrl+C
is Ctrl-Break and Ctrl+Z suspends the reader; a terminal smaller than 80x25
holds the reader, keys dropped, until it is made larger; a lone ESC is the
Esc key when no more bytes follow within 50 ms, or within ESCDELAY ms where
that is set (for a slow link). With --frontend terminal, standard input
and output may be a socket or a pipe instead, as a board's door: keys are
read as the bytes that come, and the terminal is taken to be of
--terminal-size. The text front end takes its keys as the terminal does and
writes the screen's words as plain lines, with no escape sequences: each
key's result once, when it has settled, and only the lines that are new (the
title's scroller and the list's spinner are not told).

Exit status:
  the program's own exit code when it ends by itself
  64   bad usage: an unknown option, an unknown key token, a missing folder,
       or no front end can be opened (the message says which to choose)
  70   an internal error of vel3
  74   an output file cannot be written (the message names it): a full disk,
       a pipe whose reader has gone, a file-size limit; a file that was there
       before stays as it was
  254  the key script ran out while the program waited for a key
       (the outputs are written first)
SIGTERM, SIGHUP or SIGINT ends a run in any front end within a second: the
outputs are finished first (a recording ends soon after the signal), or else
left as they were, and the process ends by the signal.)";

// "COLSxROWS", each side a whole number from 1 to 9999.
std::optional<std::pair<int, int>> ParseTerminalSize(const std::string& text) {
  int columns = 0;
  int rows = 0;
  char separator = 0;
  std::size_t used = 0;
  // %zn stores how many characters were read and isn't counted in sscanf's result, so 3 means both
  // numbers and the separator were found. "80x25" gives 80, 'x', 25 and a count of 5, its whole
  // length; "80x25a" also gives 5, but its length is 6, so it is refused. The width of 4 digits
  // keeps the numbers well inside an int: in "12345x25" the first number stops at 1234, '5' is
  // taken as the separator, and the second number fails at the 'x'.
  if (std::sscanf(text.c_str(), "%4d%c%4d%zn", &columns, &separator, &rows, &used) != 3 ||
      used != text.size() || (separator != 'x' && separator != 'X') || columns < 1 || rows < 1) {
    return std::nullopt;
  }
  return std::pair{columns, rows};
}

// A number from the slowest to the fastest speed factor; CLI's own range
// check takes "nan" and names its range with many digits.
CLI::Validator SpeedFactor() {
  // For CLI11 an empty string returned from the check means the value is accepted, and other text
  // is the error message.
  return CLI::Validator(
      [](std::string& value) {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // strtod leaves `end` at the first character it could not use, so "2x" is refused there;
        // empty text needs its own test because `end` then stands on the terminator too. The range
        // is written as negated comparisons because every comparison with NaN is false: "nan"
        // fails `>=`, and the negation refuses it, where a plain `<` would let it through.
        if (value.empty() || *end != '\0' || !(number >= machine::kSlowestSpeedFactor) ||
            !(number <= machine::kFastestSpeedFactor)) {
          return value + " is not a factor from 0.01 to 100, such as 0.5 or 2";
        }
        return std::string();
      },
      "FACTOR");
}

// "WxH", each side a whole number from 16 to 7680.
std::optional<picture::PixelSize> ParsePixelSize(const std::string& text) {
  constexpr int kSmallest = 16;
  constexpr int kLargest = 7680;
  int width = 0;
  int height = 0;
  char separator = 0;
  std::size_t used = 0;
  // Works as in ParseTerminalSize, with the range tested after reading: "1440x1080" is taken,
  // while "7681x400" is read in full and then refused for its width. Odd sides pass here.
  if (std::sscanf(text.c_str(), "%5d%c%5d%zn", &width, &separator, &height, &used) != 3 ||
      used != text.size() || (separator != 'x' && separator != 'X') || width < kSmallest ||
      height < kSmallest || width > kLargest || height > kLargest) {
    return std::nullopt;
  }
  return picture::PixelSize{width, height};
}

}  // namespace

// The kind must have a row in kFrontEnds, since the search result is used without a test; a new
// kind needs its row first. The view returned points at a string literal and stays valid for the
// whole run.
std::string_view FrontEndName(FrontEndKind kind) {
  return std::find_if(kFrontEnds.begin(), kFrontEnds.end(),
                      [kind](const NamedFrontEnd& front_end) { return front_end.kind == kind; })
      ->name;
}

// True when an option is given that the headless front end alone serves. RunVel3 asks this only
// where --frontend was not given. A screenshot or a recording doesn't count, because the
// interactive front ends make those too.
bool AsksForHeadless(const CommandLine& command_line) {
  return command_line.keys || command_line.keys_file || command_line.dump ||
         command_line.frames_directory || command_line.trace;
}

// Returns nullopt when the run should go on, and otherwise the status to exit with, the help,
// version or error text having been written already. Options are bound straight to the fields of
// `command_line`, so a field whose option is absent keeps the value it came with, and after an
// error some fields may already be set.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& command_line,
                                    std::ostream& out, std::ostream& err) {
  CLI::App cli{kDescription, "vel3"};
  cli.footer(kFooter);
  // The option is kept because its count tells, after parsing, whether a folder was named at all.
  CLI::Option* folder =
      cli.add_option("FOLDER", command_line.folder,
                     "the magazine folder, which is the DOS current directory (default: the "
                     "current folder when it holds Vel3.Dat, otherwise the installed issue)")
          ->check(CLI::ExistingDirectory);
  cli.set_version_flag("--version", VersionText("vel3"), kVersionHelp);
  // Without this option `front_end` stays unset, which RunVel3 takes as leave to choose one
  // itself.
  cli.add_option_function<std::string>(
         "--frontend",
         [&command_line](const std::string& name) { command_line.front_end = FrontEndNamed(name); },
         "how the screen is shown: window, terminal, text (its words, for a screen reader "
         "or a braille display) or headless (default: chosen, see below)")
      ->check(CLI::IsMember(FrontEndNames()));
  cli.add_option("--scale", command_line.scale,
                 "window: open at N times the picture's size (default: the largest that fits "
                 "the screen; a scale that does not fit is brought down)")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
  cli.add_flag("--fullscreen", command_line.fullscreen, "window: start in fullscreen");
  cli.add_flag("--square-pixels", command_line.square_pixels,
               "window and recordings: show the 720x400 pixels square instead of in a 4:3 "
               "monitor's shape");
  cli.add_flag("--integer-scale", command_line.integer_scale,
               "window: open at, and scale the picture by, whole multiples only, instead of the "
               "largest size that fits");
  // The field says the opposite of the flag, so a callback clears it where a plain flag would set
  // it.
  cli.add_flag_callback(
      "--no-linger", [&command_line] { command_line.linger = false; },
      "window: close at once when the program ends, instead of keeping the last "
      "picture until a key is pressed");
  cli.add_option("--colours", command_line.colours,
                 "terminal: send colours of this kind: 24bit, 256, 16 or 8 (default: what "
                 "COLORTERM and the terminal's terminfo entry say it shows)")
      ->check(CLI::IsMember(kColourKinds))
      ->type_name("KIND");
  cli.add_option("--charset", command_line.charset,
                 "terminal: the terminal's character set: utf-8, or cp437 for a board's terminal "
                 "(SyncTERM and its kind), which draws the cells' own codes in its VGA font, in "
                 "the 16 colours of ANSI art (default: cp437 where the locale's character set is "
                 "CP437 or IBM437, else utf-8)")
      ->check(CLI::IsMember(kCharsets))
      ->type_name("SET");
  cli.add_option_function<std::string>(
         "--terminal-size",
         [&command_line](const std::string& text) {
           // Dereferenced without a test because the check below runs before this callback and has
           // already refused text that gives nullopt.
           std::tie(command_line.door_columns, command_line.door_rows) = *ParseTerminalSize(text);
         },
         "terminal: the size of a terminal that is not a terminal but a socket or a pipe, as "
         "when a board starts vel3 as a door (default: 80x25)")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            return ParseTerminalSize(text) ? "" : "COLSxROWS, such as 80x25";
          },
          "", "SIZE"))
      ->type_name("COLSxROWS");
  // Kept so that --keys-file can exclude it: giving both is a parse error, and no order of
  // precedence between two scripts has to be explained to the user.
  CLI::Option* keys =
      cli.add_option("--keys", command_line.keys, "the key script")->type_name("SCRIPT");
  cli.add_option("--keys-file", command_line.keys_file, "read the key script from FILE")
      ->check(CLI::ExistingFile)
      ->excludes(keys);
  cli.add_option("--screenshot", command_line.screenshot,
                 "write the screen as it stands at the end as a PNG picture (any front end)")
      ->type_name("FILE.png");
  cli.add_option("--record", command_line.record,
                 "record everything shown, from start to end, as an H.264 video (FILE.mp4), a "
                 "VP9 video (FILE.webm) or else an animated GIF (any front end)")
      ->type_name("FILE.gif|FILE.mp4|FILE.webm");
  cli.add_option_function<std::string>(
         "--record-size",
         [&command_line](const std::string& text) {
           // The check below has passed by now, so this sets a size and never clears it.
           command_line.record_size = ParsePixelSize(text);
         },
         "the recording's frame size, the picture fit into it on black (default: 720x540 for a "
         "GIF, 1440x1080 for a video, whose sides are brought down to even numbers; with --record "
         "only)")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            return ParsePixelSize(text) ? "" : "WxH, each from 16 to 7680";
          },
          "", "SIZE"))
      ->type_name("WxH");
  cli.add_flag("--record-loop", command_line.record_loop,
               "a GIF recording plays again and again (default: once; for a GIF only)");
  cli.add_option("--record-fps", command_line.record_fps,
                 "a video recording's frames a second: 60, each frame the picture shown at its "
                 "moment, which a 60 Hz screen plays without dropping any, or 70, one for each "
                 "of the adapter's 70.087 (default: 60; a GIF is timed in hundredths of a second "
                 "and refuses it)")
      ->check(CLI::IsMember({frontends::kDefaultVideoFrameRate, frontends::kMachineVideoFrameRate}))
      ->type_name("N");
  cli.add_option("--dump", command_line.dump,
                 "write the 80x25 cells shown at the end, character then attribute (4000 bytes)")
      ->type_name("FILE");
  cli.add_option("--frames", command_line.frames_directory,
                 "write every frame shown as DIR/frame-NNNNNN.png")
      ->type_name("DIR");
  cli.add_option("--trace", command_line.trace,
                 "write one line per frame, as the frame was drawn: time in ms of its retrace, "
                 "start=the CRTC start address and preset=the preset row scan it began with, "
                 "compare=the line after which it split (or the line compare value when it did "
                 "not), dac0=DAC entry 0 at its first line, hash=XXH3 of what its picture is "
                 "drawn from (the same hash, the same picture)")
      ->type_name("FILE");
  // capture_default_str takes the field's value at this point, before parsing, so the help shows
  // the default factor.
  cli.add_option("--speed", command_line.speed_factor,
                 "run the hardware accesses FACTOR times as fast as the period PC, from 0.01 to "
                 "100")
      ->check(SpeedFactor())
      ->type_name("FACTOR")
      ->capture_default_str();
  cli.add_option("--drive-c", command_line.drive_c, "the host folder that stands for drive C:")
      ->check(CLI::ExistingDirectory)
      ->type_name("FOLDER");

  // Returns the status as well as writing the message, so that a caller can report and leave in
  // one statement. The message may quote arguments, so it goes through ShownMessage before it
  // reaches the terminal.
  const auto usage_error = [&err](std::string_view message) {
    err << "vel3: " << output::ShownMessage(message) << "\nRun vel3 --help for the options.\n";
    return kExitUsage;
  };
  // CLI11 reports help and version by throwing too, and both types derive from ParseError, so
  // their handlers have to stand before the general one; after it, --help would end as a usage
  // error. What was asked for goes to `out`, errors go to `err`.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return kExitHelp;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
    return kExitHelp;
  } catch (const CLI::ParseError& error) {
    return usage_error(error.what());
  }
  // The recording's options, given where they would do nothing.
  const std::optional<frontends::RecordingFormat> format =
      command_line.record ? std::optional(frontends::RecordingFormatOf(*command_line.record))
                          : std::nullopt;
  // An empty optional compares unequal to a value, so this is false without --record as well as
  // for a video.
  const bool gif = format == frontends::RecordingFormat::kGif;
  // Each row holds a condition and the message for it. With --record a.gif, --record-fps is
  // refused but a size and a loop are taken; with a.mp4 only the loop is refused; without --record
  // all three are.
  const std::pair<bool, const char*> refusals[] = {
      {command_line.record_fps && (!format || gif),
       "--record-fps is for a video recording (--record FILE.mp4 or FILE.webm); a GIF is timed "
       "in hundredths of a second"},
      {command_line.record_size && !format, "--record-size is for a recording (--record FILE)"},
      {command_line.record_loop && !gif,
       "--record-loop is for a GIF recording (--record FILE.gif); a video plays as its player "
       "is told"},
  };
  // The first row that applies ends the parse, so one message is shown even when several options
  // are out of place.
  for (const auto& [refused, message] : refusals) {
    if (refused)
      return usage_error(message);
  }
  // The count is asked, not the path, so a folder the user named is kept even if it equals the
  // default. This comes last, so that help and usage errors return before a folder is looked for.
  if (folder->count() == 0)
    command_line.folder = DefaultIssueFolder(command_line.folder, RunningExecutable());
  return std::nullopt;
}

}  // namespace vel3::app
