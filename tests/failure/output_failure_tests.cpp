// What the vel3 process leaves when an output cannot be written: a full disk,
// a full device, a read-only folder, a file-size limit, a pipe whose reader
// has gone. Every output is written whole or not at all, so the file that was
// there before stays as it was; the message names the output and the status
// is 74. A device or a FIFO given as the output is written to and stays.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;

struct ProcessEnd {
  int wait_status = -1;
  std::string err;
};

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class Scratch {
 public:
  Scratch() {
    std::random_device seed;
    path_ = fs::temp_directory_path() /
            ("vel3-outputs-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~Scratch() {
    for (const fs::path& mount : mounts_)
      ::umount2(mount.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::permissions(path_ / "place", fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& path() const { return path_; }

  // A small tmpfs at `folder`; false where the test may not mount one.
  bool MountTmpfs(const fs::path& folder, const char* options) {
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0)
      return false;
    mounts_.push_back(folder);
    return true;
  }
  bool RemountReadOnly(const fs::path& folder) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  fs::path path_;
  std::vector<fs::path> mounts_;
};

// Runs a shell command line around vel3 (bash, for ulimit); the message goes
// to a file of the scratch folder.
ProcessEnd RunShell(const Scratch& scratch, const std::string& command) {
  const fs::path err = scratch.path() / "stderr.txt";
  const std::string line =
      "bash -c " + Quote("set -o pipefail; { " + command + "; } 2>" + Quote(err.string()));
  ProcessEnd end;
  end.wait_status = std::system(line.c_str());
  end.err = vel3::testing::FileContents(err);
  return end;
}

// Half a second on the title: the scroller changes every frame, so every
// output has a few kilobytes to write at least.
std::string Vel3Reading(const std::string& option, const fs::path& output) {
  return Quote(VEL3_EXECUTABLE) + " " + Quote(VEL3_ISSUE_FOLDER) + " --keys '+500 Space' " +
         option + " " + Quote(output.string());
}

int ExitStatus(const ProcessEnd& end) {
  return WIFEXITED(end.wait_status) ? WEXITSTATUS(end.wait_status) : -1;
}

struct Output {
  const char* name;
  const char* option;
  // For --frames the output is a folder and the file kept is its first picture.
  const char* file;
  bool folder = false;
};

const Output kOutputs[] = {
    {"screenshot", "--screenshot", "shot.png"},
    {"recording", "--record", "clip.gif"},
    {"trace", "--trace", "trace.txt"},
    {"dump", "--dump", "cells.bin"},
    {"frames", "--frames", "frame-000000.png", true},
};

constexpr std::string_view kOldContents = "the good file of an earlier run\n";

struct Place {
  const char* name;
  // Makes the folder `place` where the outputs go, with the old files in it;
  // false when this machine cannot make such a place (the case is skipped).
  bool (*make)(Scratch& scratch, const fs::path& place, const Output& output);
  // The shell command that runs `vel3` there.
  std::string (*command)(const std::string& vel3);
};

std::string AsItIs(const std::string& vel3) {
  return vel3;
}

void WriteOld(const fs::path& place, const Output& output) {
  fs::path file = place / output.file;
  if (output.folder) {
    fs::create_directories(place / "frames");
    file = place / "frames" / output.file;
  }
  std::ofstream(file, std::ios::binary) << kOldContents;
}

fs::path TargetOf(const fs::path& place, const Output& output) {
  return output.folder ? place / "frames" : place / output.file;
}

fs::path OldFileOf(const fs::path& place, const Output& output) {
  return output.folder ? place / "frames" / output.file : place / output.file;
}

const Place kPlaces[] = {
    {"a full disk",
     [](Scratch& scratch, const fs::path& place, const Output& output) {
       if (!scratch.MountTmpfs(place, "size=64k"))
         return false;
       WriteOld(place, output);
       // Fill what is left; the write that finds the disk full ends it.
       std::ofstream filler(place / "filler", std::ios::binary);
       const std::string block(4096, 'x');
       while (filler.write(block.data(), block.size()))
         filler.flush();
       return true;
     },
     AsItIs},
    {"a read-only folder",
     [](Scratch& scratch, const fs::path& place, const Output& output) {
       if (::geteuid() != 0) {
         fs::create_directories(place);
         WriteOld(place, output);
         fs::permissions(place, fs::perms::owner_read | fs::perms::owner_exec);
         if (output.folder)
           fs::permissions(place / "frames", fs::perms::owner_read | fs::perms::owner_exec);
         return true;
       }
       // Root writes into any folder whatever its permissions: a read-only mount.
       if (!scratch.MountTmpfs(place, "size=1m"))
         return false;
       WriteOld(place, output);
       return scratch.RemountReadOnly(place);
     },
     AsItIs},
    {"a file-size limit",
     [](Scratch&, const fs::path& place, const Output& output) {
       fs::create_directories(place);
       WriteOld(place, output);
       return true;
     },
     // No byte may be written to any file; the message goes out through a
     // pipe, which the limit does not touch.
     [](const std::string& vel3) {
       return "(ulimit -f 0; exec " + vel3 + ") 2>&1 >/dev/null | cat >&2";
     }},
};

TEST(OutputFailures, LeaveTheOldFileAsItWasAndNameTheOutput) {
  for (const Place& place_kind : kPlaces) {
    for (const Output& output : kOutputs) {
      SCOPED_TRACE(std::string(output.name) + " in " + place_kind.name);
      Scratch scratch;
      const fs::path place = scratch.path() / "place";
      if (!place_kind.make(scratch, place, output)) {
        std::cout << "skipped " << output.name << " in " << place_kind.name
                  << ": cannot make the place here\n";
        continue;
      }
      const fs::path target = TargetOf(place, output);
      const ProcessEnd end =
          RunShell(scratch, place_kind.command(Vel3Reading(output.option, target)));
      EXPECT_EQ(ExitStatus(end), 74) << end.err;
      EXPECT_NE(end.err.find(target.string()), std::string::npos) << end.err;
      EXPECT_EQ(vel3::testing::FileContents(OldFileOf(place, output)), kOldContents);
      // Nothing half-written is left beside it.
      for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
            << entry.path();
      if (output.folder) {
        for (const fs::directory_entry& entry : fs::directory_iterator(target))
          EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
              << entry.path();
      }
    }
  }
}

TEST(OutputFailures, AFullDeviceIsNamedAndStaysADevice) {
  for (const Output& output : kOutputs) {
    if (output.folder)
      continue;
    SCOPED_TRACE(output.name);
    Scratch scratch;
    const ProcessEnd end = RunShell(scratch, Vel3Reading(output.option, "/dev/full"));
    EXPECT_EQ(ExitStatus(end), 74) << end.err;
    EXPECT_NE(end.err.find("cannot write /dev/full"), std::string::npos) << end.err;
    struct stat status {};
    ASSERT_EQ(::stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
  }
}

TEST(OutputFailures, AFifoIsWrittenThroughAndStaysAFifo) {
  for (const Output& output : kOutputs) {
    if (output.folder)
      continue;
    SCOPED_TRACE(output.name);
    Scratch scratch;
    const fs::path fifo = scratch.path() / "fifo";
    const fs::path copy = scratch.path() / "copy";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const ProcessEnd end =
        RunShell(scratch, "cat " + Quote(fifo.string()) + " >" + Quote(copy.string()) + " & " +
                              Vel3Reading(output.option, fifo) + "; status=$?; wait; exit $status");
    // The script runs out on the menu: the run's own status.
    EXPECT_EQ(ExitStatus(end), 254) << end.err;
    EXPECT_GT(fs::file_size(copy), 0u);
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}

TEST(OutputFailures, ARecordingIntoAPipeWhoseReaderQuitsEndsWith74) {
  Scratch scratch;
  const fs::path fifo = scratch.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // A reading far longer than the pipe holds; the reader takes 100 bytes.
  const std::string reading = Quote(VEL3_EXECUTABLE) + " " + Quote(VEL3_ISSUE_FOLDER) +
                              " --keys '+60000 Space' --record " + Quote(fifo.string());
  const ProcessEnd end =
      RunShell(scratch, "head -c 100 " + Quote(fifo.string()) + " >/dev/null & " + reading +
                            "; status=$?; wait; exit $status");
  EXPECT_EQ(ExitStatus(end), 74) << end.err;
  EXPECT_NE(end.err.find("cannot write " + fifo.string() + ": Broken pipe"), std::string::npos)
      << end.err;
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A signal that ends a headless run ends it at the next frame: the recording
// gets its end, the trace and the screenshot are written, and then the process
// ends by the signal.
TEST(OutputFailures, AnEndingSignalFinishesTheOutputsFirst) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal_number));
    Scratch scratch;
    const fs::path clip = scratch.path() / "clip.gif";
    const fs::path shot = scratch.path() / "shot.png";
    const fs::path trace = scratch.path() / "trace.txt";
    const fs::path frames = scratch.path() / "frames";
    const pid_t child = fork();
    if (child == 0) {
      // Ten minutes of machine time, a picture a frame: far longer than the
      // wait below.
      execl(VEL3_EXECUTABLE, VEL3_EXECUTABLE, VEL3_ISSUE_FOLDER, "--keys", "+600000 Space",
            "--record", clip.c_str(), "--screenshot", shot.c_str(), "--trace", trace.c_str(),
            "--frames", frames.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Until the run is under way: its first pictures are written.
    for (int tries = 0; tries < 500 && !fs::exists(frames / "frame-000010.png"); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    const std::string gif = vel3::testing::FileContents(clip);
    ASSERT_FALSE(gif.empty());
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_EQ(gif.back(), '\x3B') << "the GIF trailer";
    EXPECT_EQ(vel3::testing::FileContents(shot).substr(0, 4), "\x89PNG");
    EXPECT_FALSE(vel3::testing::FileLines(trace).empty());
  }
}

}  // namespace
