// The vel3 executable and its window's module: SDL is mapped only when a
// window is opened, and a missing module fails only the runs that need it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/needed_libraries.h"

namespace {

namespace fs = std::filesystem;

using vel3::testing::FileContents;
using vel3::testing::NeededLibraries;

TEST(WindowModule, TheExecutableDoesNotLinkSdlOrX11) {
  const std::vector<std::string> needed = NeededLibraries(VEL3_EXECUTABLE);
  ASSERT_FALSE(needed.empty());
  for (const std::string& library : needed) {
    EXPECT_EQ(library.find("libSDL2"), std::string::npos) << library;
    EXPECT_EQ(library.find("libX11"), std::string::npos) << library;
  }
  bool module_links_sdl = false;
  for (const std::string& library : NeededLibraries(VEL3_WINDOW_MODULE))
    module_links_sdl = module_links_sdl || library.find("libSDL2") != std::string::npos;
  EXPECT_TRUE(module_links_sdl);
}

TEST(WindowModule, WithoutItAWindowFailsNamingItAndOtherRunsServe) {
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("vel3-window-module-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A copy of the executable, in a folder with no module beside or below it.
  const fs::path vel3 = folder / "vel3";
  fs::copy_file(VEL3_EXECUTABLE, vel3);
  struct Case {
    const char* name;
    const char* environment;
    const char* arguments;
    int status;
    const char* message;
  };
  // Without a display the module is not even looked for.
  const Case cases[] = {
      {"window", "DISPLAY=:0", "--frontend window", 64, "cannot load the window front end"},
      {"window without a display", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
       "--frontend window", 64, "no X11 or Wayland display is set"},
      {"version", "DISPLAY=:0", "--version", 0, ""},
      {"headless", "DISPLAY=:0", "--keys '+100 Esc Esc Esc'", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path err = folder / "err.txt";
    const std::string command = std::string("env ") + c.environment + " '" + vel3.string() + "' '" +
                                VEL3_ISSUE_FOLDER + "' " + c.arguments +
                                " </dev/null >/dev/null 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    const std::string message = FileContents(err);
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    if (std::string(c.message).rfind("cannot load", 0) == 0) {
      EXPECT_NE(message.find("vel3-window.so"), std::string::npos) << message;
    }
  }
  fs::remove_all(folder);
}

}  // namespace
