// What a signal does to a run of vel3 in each front end, whatever its outputs:
// the run ends at once, no temporary file is left beside the outputs,
// and each output either is complete (it decodes) or is the file that was
// there before. SIGTERM, SIGHUP and SIGINT finish the outputs first; SIGQUIT
// and SIGUSR1 end the process by their default course, their temporaries
// removed. Each run is signalled while it waits a long time for a key.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pty_run.h"
#include "recording/decoded_video.h"
#include "support/file_contents.h"

namespace vel3 {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How long a run may take to end after the signal. It ends in well under a
// second (bench/signal_ending.sh measures it); the bound only tells a run
// that ends from one that waits on, on a machine busy with other tests (and
// slower still with AddressSanitizer).
#if defined(__SANITIZE_ADDRESS__)
constexpr milliseconds kMostEndingTime{10000};
#else
constexpr milliseconds kMostEndingTime{5000};
#endif

// What each output holds before the run: a file that must stay as it is if
// the output cannot be finished.
constexpr std::string_view kOldFile = "the file that was there before\n";

enum class Shown { kHeadless, kTerminal, kWindow };
enum class Recorded { kGif, kMp4 };

struct SignalCase {
  Shown shown;
  int signal_number;
  Recorded recorded;
};

std::string ShownName(Shown shown) {
  switch (shown) {
    case Shown::kHeadless:
      return "headless";
    case Shown::kTerminal:
      return "terminal";
    case Shown::kWindow:
      return "window";
  }
  return "";
}

std::string CaseName(const SignalCase& c) {
  return ShownName(c.shown) + "_" + sigabbrev_np(c.signal_number) +
         (c.recorded == Recorded::kGif ? "_gif" : "_mp4");
}

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << CaseName(c);
}

std::vector<SignalCase> AllCases() {
  std::vector<SignalCase> cases;
  for (const Shown shown : {Shown::kHeadless, Shown::kTerminal, Shown::kWindow}) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1}) {
      for (const Recorded recorded : {Recorded::kGif, Recorded::kMp4})
        cases.push_back({shown, signal_number, recorded});
    }
  }
  return cases;
}

bool GifDecodes(const fs::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr)
    return false;
  const bool read = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
  DGifCloseFile(gif, &error);
  return read;
}

bool PngIsWhole(const std::string& bytes) {
  return bytes.starts_with("\x89PNG\r\n\x1a\n") && bytes.ends_with("IEND\xae\x42\x60\x82");
}

class Scratch {
 public:
  Scratch() {
    std::random_device seed;
    path_ = fs::temp_directory_path() /
            ("vel3-signals-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A run of vel3 in a child process: on a pseudo-terminal for the terminal
// front end, else with SDL's offscreen display for the window.
class Vel3Run {
 public:
  Vel3Run(Shown shown, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {VEL3_EXECUTABLE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (shown == Shown::kTerminal) {
      terminal_.emplace(100, 30, command);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      if (shown == Shown::kWindow)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
      std::vector<char*> argv;
      for (std::string& argument : command)
        argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Vel3Run() {
    if (!ended_within(milliseconds(0))) {
      signal(SIGKILL);
      ended_within(milliseconds(10000));
    }
  }

  void signal(int signal_number) const {
    if (terminal_)
      terminal_->signal(signal_number);
    else
      ::kill(pid_, signal_number);
  }

  bool ended_within(milliseconds patience) {
    if (terminal_) {
      if (!terminal_->ends_within(patience))
        return false;
      status_ = terminal_->wait();
      return true;
    }
    if (status_)
      return true;
    const auto until = steady_clock::now() + patience;
    for (;;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return true;
      }
      if (steady_clock::now() >= until)
        return false;
      std::this_thread::sleep_for(milliseconds(5));
    }
  }

  int status() const { return status_.value_or(-1); }

 private:
  std::optional<frontends::testing::PtyRun> terminal_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

class SignalTable : public ::testing::TestWithParam<SignalCase> {
 protected:
  static void SetUpTestSuite() {
    // SIGQUIT would leave a core file of every run.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
};

TEST_P(SignalTable, EndsAtOnceLeavingEachOutputWholeOrAsItWas) {
  const SignalCase& c = GetParam();
  Scratch scratch;
  const fs::path recording =
      scratch.path() / (c.recorded == Recorded::kGif ? "reading.gif" : "reading.mp4");
  const fs::path screenshot = scratch.path() / "screen.png";
  const fs::path dump = scratch.path() / "cells.bin";
  std::vector<fs::path> outputs = {recording, screenshot};
  std::vector<std::string> arguments = {VEL3_ISSUE_FOLDER, "--record", recording.string(),
                                        "--screenshot", screenshot.string()};
  if (c.shown == Shown::kHeadless) {
    // The title's key, then 49 days of machine time before the next.
    arguments.insert(arguments.end(), {"--keys", "Space +4294967295 Esc", "--dump", dump.string()});
    outputs.push_back(dump);
  } else {
    // Nobody types: the reader waits for a key while its pictures run.
    arguments.insert(arguments.end(), {"--frontend", ShownName(c.shown)});
  }
  for (const fs::path& output : outputs)
    std::ofstream(output, std::ios::binary) << kOldFile;

  Vel3Run run(c.shown, arguments);
  // Until the run is well under way: its recording has begun to be written.
  const auto started = steady_clock::now();
  const auto writing = [&] {
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path())) {
      if (entry.path().filename().string().starts_with("." + recording.filename().string()) &&
          entry.file_size() > 0)
        return true;
    }
    return false;
  };
  while (!writing() && steady_clock::now() - started < std::chrono::seconds(20))
    std::this_thread::sleep_for(milliseconds(20));
  ASSERT_TRUE(writing()) << "the recording never began";
  std::this_thread::sleep_for(milliseconds(500));

  run.signal(c.signal_number);
  EXPECT_TRUE(run.ended_within(kMostEndingTime))
      << "still running " << kMostEndingTime.count() << " ms after the signal";
  ASSERT_TRUE(run.ended_within(milliseconds(20000)));
  EXPECT_TRUE(WIFSIGNALED(run.status()) && WTERMSIG(run.status()) == c.signal_number)
      << "wait status " << run.status();

  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path())) {
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), entry.path()), outputs.end())
        << "left beside the outputs: " << entry.path().filename();
  }
  for (const fs::path& output : outputs) {
    const std::string bytes = testing::FileContents(output);
    if (bytes == kOldFile)
      continue;
    if (output == recording && c.recorded == Recorded::kGif) {
      EXPECT_TRUE(GifDecodes(output)) << output.filename();
    } else if (output == recording) {
      EXPECT_GT(frontends::DecodeVideo(output, frontends::VideoFrames::kCountOnly).frame_count, 0u)
          << output.filename();
    } else if (output == screenshot) {
      EXPECT_TRUE(PngIsWhole(bytes)) << output.filename();
    } else {
      // Every cell of the screen, a character and an attribute each.
      EXPECT_EQ(bytes.size(), 80u * 25u * 2u) << output.filename();
    }
  }
  // The ending signals finish the outputs; the others leave them as they were.
  const bool finishes =
      c.signal_number == SIGTERM || c.signal_number == SIGINT || c.signal_number == SIGHUP;
  for (const fs::path& output : outputs) {
    EXPECT_EQ(testing::FileContents(output) != kOldFile, finishes) << output.filename();
  }
}

INSTANTIATE_TEST_SUITE_P(FrontEndsSignalsAndRecordings, SignalTable,
                         ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace vel3
