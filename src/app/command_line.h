#pragma once

// The options of the vel3 command.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "picture/picture_fit.h"

namespace vel3::app {

// The front ends that --frontend names.
enum class FrontEndKind { kWindow, kTerminal, kText, kHeadless };

// The name --frontend gives `kind`: "window", "terminal", "text" or "headless".
std::string_view FrontEndName(FrontEndKind kind);

struct CommandLine {
  std::filesystem::path folder = ".";
  // None: chosen (see interactive_front_end.h).
  std::optional<FrontEndKind> front_end;
  // The key script: given as text, or read from a file.
  std::optional<std::string> keys;
  std::optional<std::filesystem::path> keys_file;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> record;
  // The recording's frame size; nullopt for its format's default.
  std::optional<picture::PixelSize> record_size;
  bool record_loop = false;
  // A video recording's frames a second, 60 or 70; nullopt for 60.
  std::optional<int> record_fps;
  std::optional<std::filesystem::path> dump;
  std::optional<std::filesystem::path> frames_directory;
  std::optional<std::filesystem::path> trace;
  double speed_factor = 1.0;
  std::optional<std::filesystem::path> drive_c;
  // The window's size in multiples of the picture; 0 for the largest that fits.
  int scale = 0;
  bool fullscreen = false;
  bool square_pixels = false;
  // The window's picture only at whole multiples of its shape.
  bool integer_scale = false;
  // The window stays open with the last picture until a key is pressed.
  bool linger = true;
  // The colours the terminal is sent ("24bit", "256", "16", "8"); none: what
  // the terminal says it shows.
  std::optional<std::string> colours;
  // The terminal's character set ("utf-8", "cp437"); none: the locale's.
  std::optional<std::string> charset;
  // The size of a terminal that is not one (a door's socket or pipe).
  int door_columns = 80;
  int door_rows = 25;
};

// The options of the headless front end alone were given: the key script,
// the dump, the frames or the trace.
bool AsksForHeadless(const CommandLine& command_line);

// Reads the command line into `command_line`. Returns the exit status when the
// process is to end at once: after --help (its text on `out`), or after a
// usage error (its message on `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& command_line,
                                    std::ostream& out, std::ostream& err);

}  // namespace vel3::app
