// The vel3 executable and its video writer's module: FFmpeg is mapped only
// when a video is recorded, and a missing module is a clear failure.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/needed_libraries.h"

namespace {

namespace fs = std::filesystem;

using vel3::testing::NeededLibraries;

TEST(VideoModule, TheExecutableDoesNotLinkFfmpeg) {
  const std::vector<std::string> needed = NeededLibraries(VEL3_EXECUTABLE);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(needed.empty());
  for (const std::string& library : needed) {
    EXPECT_EQ(library.find("libavcodec"), std::string::npos) << library;
    EXPECT_EQ(library.find("libavformat"), std::string::npos) << library;
  }
  // The module goes through the same helper, so its list of libraries must be readable too.
  EXPECT_FALSE(NeededLibraries(VEL3_VIDEO_MODULE).empty());
}

TEST(VideoModule, WithoutItAVideoFailsWith74NamingItAndAGifIsStillMade) {
  // The process id keeps test processes that run side by side out of each other's folder; a
  // leftover folder of the same name is removed first.
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("vel3-video-module-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A copy of the executable, in a folder with no module beside or below it.
  const fs::path vel3 = folder / "vel3";
  fs::copy_file(VEL3_EXECUTABLE, vel3);
  struct Case {
    const char* output;
    int status;
  };
  // The extension picks the format, in either case: "clip.WEBM" needs the module just as
  // "clip.mp4" does. The GIF row needs no module, and its status only selects the other branch
  // below.
  for (const Case& c : {Case{"clip.mp4", 74}, Case{"clip.WEBM", 74}, Case{"clip.gif", 0}}) {
    SCOPED_TRACE(c.output);
    const fs::path err = folder / "err.txt";
    // Each path is in single quotes so that the shell takes it as one word, and standard error
    // goes to a file because std::system returns only a status.
    const std::string command = "'" + vel3.string() + "' '" + VEL3_ISSUE_FOLDER +
                                "' --keys '+100 Esc Esc Esc' --record '" +
                                (folder / c.output).string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    // The value from std::system is a wait status; WEXITSTATUS has a meaning only when the process
    // exited by itself.
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    std::ifstream stream(err);
    const std::string message{std::istreambuf_iterator<char>(stream), {}};
    if (c.status == 74) {
      EXPECT_EQ(WEXITSTATUS(raw), 74) << message;
      EXPECT_NE(message.find("cannot load the video writer"), std::string::npos) << message;
      EXPECT_NE(message.find("vel3-video.so"), std::string::npos) << message;
      EXPECT_NE(message.find("vel3-video.so: not installed (MP4 and WebM recordings need the "
                             "package vel3-video)"),
                std::string::npos)
          << message;
      // The failure must leave no empty or partial video behind.
      EXPECT_FALSE(fs::exists(folder / c.output));
    } else {
      // Any status but 74 is accepted here; the proof that the GIF was made is a file with
      // something in it.
      EXPECT_NE(WEXITSTATUS(raw), 74) << message;
      EXPECT_GT(fs::file_size(folder / c.output), 0u);
    }
  }
  fs::remove_all(folder);
}

}  // namespace
