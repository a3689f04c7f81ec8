/*
 * Picks and opens the front end a person reads with. Unless the terminal or its words are named,
 * the window is tried first, and its failure either ends the attempt or leads on to the terminal.
 * A window that does not open and a TerminalUnavailable both come back as null with a message in
 * `error`; other exceptions pass through to the caller.
 */
#include "app/interactive_front_end.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminal_front_end.h"
#include "frontends/window/window_module_loading.h"
#include "output/shown_text.h"

namespace vel3::app {
namespace {

frontends::WindowOptions WindowOptionsOf(const CommandLine& command_line) {
  return frontends::WindowOptions{
      .scale = command_line.scale,
      .fullscreen = command_line.fullscreen,
      .square_pixels = command_line.square_pixels,
      .fit = command_line.integer_scale ? frontends::PictureFit::kWholeScale
                                        : frontends::PictureFit::kLargest,
      .linger = command_line.linger,
      .title = WindowTitle(command_line.folder),
  };
}

}  // namespace

std::string WindowTitle(const std::filesystem::path& folder) {
  // Normalised as text alone, which keeps a link's own name. Both "issue/" and "issue/." become
  // "issue/", which has no filename, so its parent path, "issue", is taken.
  std::filesystem::path named = folder.lexically_normal();
  if (!named.has_filename())
    named = named.parent_path();
  // These hold no name to show, so only here is the file system asked where the folder really is.
  if (named.empty() || named == "." || named == "..") {
    std::error_code error;
    named = std::filesystem::weakly_canonical(folder, error);
  }
  const std::string name = named.filename().string();
  // The root "/" has an empty filename and so gets the bare title.
  return name.empty() || name == "/" ? "vel3" : "vel3 \u2014 " + name;
}

std::unique_ptr<frontends::InteractiveFrontEnd> OpenInteractiveFrontEnd(
    const CommandLine& command_line, std::string& error) {
  std::string window_problem;
  // The words are the terminal front end with another output, so kText takes the terminal's path
  // throughout.
  const bool words = command_line.front_end == FrontEndKind::kText;
  const bool terminal_named = command_line.front_end == FrontEndKind::kTerminal || words;
  if (!terminal_named) {
    if (std::unique_ptr<frontends::InteractiveFrontEnd> window =
            frontends::OpenLoadedWindowFrontEnd(WindowOptionsOf(command_line), window_problem))
      return window;
    // A window asked for by name is not replaced by the terminal. Otherwise window_problem is kept
    // for the message below, in case the terminal cannot be opened either.
    if (command_line.front_end == FrontEndKind::kWindow) {
      error = "the window front end: " + window_problem +
              "; choose --frontend terminal to read in this terminal";
      return nullptr;
    }
  }
  try {
    const frontends::TerminalColours announced = frontends::ColoursOfTerminal();
    if (!announced.warning.empty())
      std::cerr << "vel3: warning: " << output::ShownMessage(announced.warning) << '\n';
    // No value here, whether the option is absent or its name matches no kind, leaves the choice
    // to what the terminal announced. A kind that was given still takes the announced bold.
    const std::optional<frontends::ColourKind> colours =
        command_line.colours ? frontends::ColourKindNamed(*command_line.colours) : std::nullopt;
    const std::optional<frontends::Charset> charset =
        command_line.charset ? frontends::CharsetNamed(*command_line.charset) : std::nullopt;
    const frontends::TerminalOptions options{
        .output = words ? frontends::TerminalOutput::kWords : frontends::TerminalOutput::kPicture,
        .colours = colours ? frontends::WithBoldOf(*colours, announced.bold) : announced.kind,
        .charset = charset.value_or(frontends::CharsetOfLocale()),
        // Only a terminal chosen by name is taken on a socket or a pipe: a
        // program that chose for itself would read a pipe of bytes as keys.
        .door_size = terminal_named ? std::optional(frontends::TerminalSize{
                                          command_line.door_columns, command_line.door_rows})
                                    : std::nullopt,
    };
    return std::make_unique<frontends::TerminalFrontEnd>(options);
  } catch (const frontends::TerminalUnavailable& problem) {
    // When terminal_named is true, front_end holds a value and can be dereferenced. When it is
    // false, the window has been tried before the terminal, so the message gives both problems.
    if (terminal_named) {
      error = "the " + std::string(FrontEndName(*command_line.front_end)) +
              " front end: " + problem.what() +
              "; run vel3 in a terminal, or choose --frontend window";
    } else {
      error = "no front end can be opened: " + window_problem + ", and " + problem.what() +
              ". Run vel3 on a desktop (--frontend window) or in a terminal (--frontend "
              "terminal), or choose --frontend headless with a key script (--keys)";
    }
    return nullptr;
  }
}

}  // namespace vel3::app
