// The vel3 command as a process: its outputs and its exit statuses.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/child_memory.h"
#include "support/file_contents.h"
#include "support/gif_playback.h"
#include "support/png_pixels.h"

namespace {

namespace fs = std::filesystem;

// What one run of the command left behind. The status stays -1 when no normal exit was seen, which
// matches none of the statuses the tests expect.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test a folder of its own, holding an empty magazine folder "mag" and any outputs.
// Process id and test name together form the folder's name, so tests run in parallel processes
// don't touch each other's files.
class Vel3Command : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vel3-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would otherwise lend its old outputs to
    // this test.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "mag");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
  // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Paths
  // with escape bytes, brackets or semicolons reach the command unchanged this way.
  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  // Runs the test program's vel3 on the magazine folder with `arguments`.
  Outcome Vel3(const std::vector<std::string>& arguments) const {
    std::string command = Quote(VEL3_TEST_RUN);
    for (const std::string& argument : arguments)
      command += " " + Quote(argument);
    const fs::path out = folder_ / "stdout.txt";
    const fs::path err = folder_ / "stderr.txt";
    // Both files are overwritten by the next run, so their contents are read into the Outcome
    // before returning.
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    // The result is a wait status, not an exit code, and has to be unpacked with the W macros
    // before it can be compared with 7 or 64.
    const int raw = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Contents(out);
    run.err = Contents(err);
    return run;
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string Magazine() const { return Path("mag"); }

  static std::string Contents(const fs::path& path) { return vel3::testing::FileContents(path); }
  static std::vector<std::string> Lines(const fs::path& path) {
    return vel3::testing::FileLines(path);
  }

  fs::path folder_;
};

// Row and column count from 0 here. A row is 160 bytes and the characters are the even ones, so
// row 13 starts at byte 2080. The dump must hold the whole row, which is why the caller asserts
// its size first.
std::string RowText(const std::string& dump, int row, int length) {
  std::string text;
  for (int column = 0; column < length; ++column)
    text += dump[row * 160 + column * 2];
  return text;
}

// The test program ends with 7 on Esc and 3 on Enter, so the status also tells which key reached
// it. A delay ahead of the key, as in "+500 Esc", must not change the result.
TEST_F(Vel3Command, TheProgramsExitCodeIsTheStatus) {
  EXPECT_EQ(Vel3({Magazine(), "--keys", "Esc"}).status, 7);
  EXPECT_EQ(Vel3({Magazine(), "--keys", "Enter"}).status, 3);
  EXPECT_EQ(Vel3({Magazine(), "--keys", "+500 Esc"}).status, 7);
}

TEST_F(Vel3Command, DumpsTheCellsShownScrolledAndSplit) {
  const Outcome run = Vel3({Magazine(), "--keys", "Esc", "--dump", Path("cells.bin")});
  ASSERT_EQ(run.status, 7) << run.err;
  const std::string dump = Contents(Path("cells.bin"));
  ASSERT_EQ(dump.size(), 4000u);
  // One row scrolled up: memory row 1 at the top ...
  EXPECT_EQ(RowText(dump, 0, 5), "HELLO");
  EXPECT_EQ(dump[1], '\x1F');
  // ... and below the split at line 200 the rows from address 0 again.
  EXPECT_EQ(RowText(dump, 13, 3), "TOP");
  EXPECT_EQ(RowText(dump, 14, 5), "HELLO");
}

TEST_F(Vel3Command, WritesTheLastFrameAsAPicture) {
  const Outcome run = Vel3({Magazine(), "--keys", "Esc", "--screenshot", Path("shot.png")});
  ASSERT_EQ(run.status, 7) << run.err;
  EXPECT_EQ(Contents(Path("shot.png")).substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
}

TEST_F(Vel3Command, TracesEveryFrameItWritesAsAPicture) {
  const Outcome run = Vel3(
      {Magazine(), "--keys", "+200 Esc", "--trace", Path("trace.txt"), "--frames", Path("frames")});
  ASSERT_EQ(run.status, 7) << run.err;
  // Retraces come about 14.27 ms apart, so the fourteenth falls at about 198.6 ms, and the
  // fifteenth would come after the key at 200 ms.
  const std::vector<std::string> lines = Lines(Path("trace.txt"));
  const auto pictures = std::distance(fs::directory_iterator(Path("frames")), {});
  // The key comes 200 ms in: 14 retraces (the first at 13.09 ms).
  EXPECT_EQ(lines.size(), 14u);
  EXPECT_EQ(pictures, static_cast<long>(lines.size()));

  // The effects come one after another, so no single line need show them all; each flag stays set
  // once any line has matched.
  bool scrolled = false;
  bool split = false;
  bool blue = false;
  std::set<std::string> hashes;
  for (const std::string& line : lines) {
    // The start address is in hexadecimal and counts cells: 50h is 80, one row down.
    scrolled = scrolled || line.find("start=0050") != std::string::npos;
    // The closing space keeps a longer number that begins with 200 from matching; the DAC search
    // below ends in a space for the same reason.
    split = split || line.find("compare=200 ") != std::string::npos;
    blue = blue || line.find(" dac0=0,0,42 ") != std::string::npos;
    // Takes the hash up to the end of the line. A line without one makes substr throw, which fails
    // the test.
    hashes.insert(line.substr(line.find("hash=")));
  }
  EXPECT_TRUE(scrolled);
  EXPECT_TRUE(split);
  EXPECT_TRUE(blue) << "DAC entry 0 set to blue";
  // Blank, text, scrolled, split, blue background.
  EXPECT_GE(hashes.size(), 5u);
}

// The hash is taken from what a picture is drawn from: frames that share one
// show the same picture, and every change of picture changes it.
TEST_F(Vel3Command, FramesWithOneTraceHashShowOnePicture) {
  const Outcome run = Vel3(
      {Magazine(), "--keys", "+200 Esc", "--trace", Path("trace.txt"), "--frames", Path("frames")});
  ASSERT_EQ(run.status, 7) << run.err;
  const std::vector<std::string> lines = Lines(Path("trace.txt"));
  // Keeps the first picture seen for each hash, against which later frames with that hash are
  // compared.
  std::map<std::string, std::vector<std::uint8_t>> picture_of_hash;
  std::vector<std::uint8_t> previous_picture;
  std::string previous_hash;
  for (std::size_t frame = 0; frame < lines.size(); ++frame) {
    const std::string hash = lines[frame].substr(lines[frame].find("hash="));
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06zu.png", frame);
    const std::vector<std::uint8_t> picture =
        vel3::testing::ReadPngPixels(fs::path(Path("frames")) / name);
    // emplace leaves an existing entry alone: added is false for a known hash, and known then
    // points to the earlier picture.
    const auto [known, added] = picture_of_hash.emplace(hash, picture);
    EXPECT_TRUE(added || known->second == picture)
        << "frame " << frame << " has the " << hash << " of an earlier frame but not its picture";
    // The other direction is checked between neighbours only: when the picture changes from one
    // frame to the next, the hash must change too.
    if (frame > 0 && picture != previous_picture) {
      EXPECT_NE(hash, previous_hash) << "frame " << frame << " shows a new picture";
    }
    previous_picture = picture;
    previous_hash = hash;
  }
  // Guards against a run whose frames are all alike, which would meet both checks above without
  // testing much.
  EXPECT_GE(picture_of_hash.size(), 5u);
}

TEST_F(Vel3Command, AUsedUpScriptEndsTheRunWith254AfterWritingTheOutputs) {
  // An empty script and, further down, a headless run given no script at all both count as used
  // up. The dump must still be a full 4000 bytes.
  const Outcome run = Vel3({Magazine(), "--keys", "", "--dump", Path("cells.bin")});
  EXPECT_EQ(run.status, 254);
  EXPECT_NE(run.err.find("key script"), std::string::npos) << run.err;
  EXPECT_EQ(Contents(Path("cells.bin")).size(), 4000u);
  EXPECT_EQ(Vel3({Magazine(), "--frontend", "headless"}).status, 254);
}

TEST_F(Vel3Command, TakesTheScriptFromAFile) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // command starts.
  std::ofstream(Path("keys.txt")) << "Enter\n";
  EXPECT_EQ(Vel3({Magazine(), "--keys-file", Path("keys.txt")}).status, 3);
}

// A key script is typed by a person; a file far larger than any script, or a
// device that never ends, is refused without being held in memory.
TEST_F(Vel3Command, AKeyScriptFileOverAMegabyteIsRefused) {
  { std::ofstream sparse(Path("huge-keys")); }
  // Sets the length without writing any data, so on a file system with sparse files the 2 GB take
  // up almost no space.
  fs::resize_file(Path("huge-keys"), 2'000'000'000);
  struct Case {
    std::string file;
    const char* fault;
  };
  // A regular file is refused by its size, which the message can state. A device has no such size,
  // so it is refused once it has given more than the limit, and the message differs.
  for (const Case& c : {Case{Path("huge-keys"), "it is 2000000000 bytes, more than the 1048576"},
                        Case{"/dev/zero", "it gives more than the 1048576 bytes"}}) {
    SCOPED_TRACE(c.file);
    const Outcome run = Vel3({Magazine(), "--keys-file", c.file});
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.err.find("cannot read the key script " + c.file + ": " + c.fault),
              std::string::npos)
        << run.err;
  }
  // Reading everything first and refusing afterwards would give the same messages, so the memory
  // used is checked as well.
  EXPECT_LT(vel3::testing::PeakChildMemoryBytes(), vel3::testing::kMostChildMemoryBytes);
}

TEST_F(Vel3Command, BadUsageIs64) {
  const Outcome unknown_key = Vel3({Magazine(), "--keys", "Enter Bogus"});
  EXPECT_EQ(unknown_key.status, 64);
  EXPECT_NE(unknown_key.err.find("\"Bogus\""), std::string::npos) << unknown_key.err;

  const Outcome unknown_option = Vel3({Magazine(), "--colour"});
  EXPECT_EQ(unknown_option.status, 64);
  EXPECT_NE(unknown_option.err.find("--colour"), std::string::npos) << unknown_option.err;

  EXPECT_EQ(Vel3({Path("no-such-magazine")}).status, 64);
  EXPECT_EQ(Vel3({Magazine(), "--frontend", "teletype"}).status, 64);
  // Far slower than a hundredth, a reading takes hours to run through.
  for (const char* speed :
       {"0", "-1", "nan", "inf", "1e400", "fast", "1e-9", "1e-308", "0.0099", "101"}) {
    // The list covers text that is no number, values that aren't finite, 1e400, which overflows a
    // double, and 0.0099 and 101, just outside the two bounds. The message has to repeat the value
    // as it was typed.
    const Outcome bad_speed = Vel3({Magazine(), "--speed", speed});
    EXPECT_EQ(bad_speed.status, 64) << speed;
    EXPECT_NE(
        bad_speed.err.find(std::string("--speed: ") + speed + " is not a factor from 0.01 to 100"),
        std::string::npos)
        << bad_speed.err;
  }
  EXPECT_EQ(Vel3({Magazine(), "--keys-file", Path("no-such-keys")}).status, 64);
  EXPECT_EQ(Vel3({Magazine(), "--drive-c", Path("no-such-drive")}).status, 64);
  EXPECT_EQ(Vel3({Magazine(), "--keys", "Esc", "--keys-file", Path("x")}).status, 64);
}

TEST_F(Vel3Command, AnOutputThatCannotBeWrittenIs74AndNamed) {
  const std::string missing = Path("no-such-folder/shot.png");
  // The key script itself runs to its end here, so 74 must take the place of the program's own 7.
  const Outcome screenshot = Vel3({Magazine(), "--keys", "Esc", "--screenshot", missing});
  EXPECT_EQ(screenshot.status, 74);
  EXPECT_NE(screenshot.err.find(missing), std::string::npos) << screenshot.err;

  const std::string trace = Path("no-such-folder/trace.txt");
  const Outcome traced = Vel3({Magazine(), "--keys", "Esc", "--trace", trace});
  EXPECT_EQ(traced.status, 74);
  EXPECT_NE(traced.err.find(trace), std::string::npos) << traced.err;
}

// A name from the command line is quoted in a message as it is shown, never
// as a terminal would act on it: an escape sequence in a file's name must not
// retitle or clear the terminal that reads the message.
TEST_F(Vel3Command, AMessageShowsTheControlCharactersOfANameItQuotes) {
  // The name holds a sequence that sets a terminal's title, ended by 07h, and one that clears the
  // screen. The folder is not created, so the output cases fail on opening the file.
  const std::string folder = Path("no-such-\x1B]0;retitled\x07\x1B[2J-folder");
  const std::string shown = Path("no-such-U+001B]0;retitledU+0007U+001B[2J-folder");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {"a screenshot", {Magazine(), "--keys", "Esc", "--screenshot", folder + "/shot.png"}, 74},
      {"a trace", {Magazine(), "--keys", "Esc", "--trace", folder + "/trace.txt"}, 74},
      {"a key script file", {Magazine(), "--keys-file", folder + "/keys.txt"}, 64},
      {"an unexpected argument", {Magazine(), folder}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = Vel3(c.arguments);
    EXPECT_EQ(run.status, c.status);
    // The name must appear with its control characters spelled out, and the checks below make sure
    // that no raw copy stands elsewhere in the message.
    EXPECT_NE(run.err.find(shown), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
  }
}

TEST_F(Vel3Command, HelpTellsTheExitStatuses) {
  const Outcome run = Vel3({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"FOLDER", "--keys", "--screenshot", "--dump", "--frames", "--trace",
                           "--speed", "--drive-c", "--frontend", "64", "74", "254"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

TEST_F(Vel3Command, RecordsThePicturesShownAtTheMachinesTimes) {
  // Square pixels keep the GIF at 720 x 400, the size of the frame pictures, so the two can be
  // compared pixel for pixel.
  const Outcome run =
      Vel3({Magazine(), "--keys", "+400 Esc", "--record", Path("clip.gif"), "--square-pixels",
            "--frames", Path("frames"), "--trace", Path("trace.txt")});
  ASSERT_EQ(run.status, 7) << run.err;

  // The pictures the renderer drew, each with the machine time it came and
  // the time the next one came.
  struct Shown {
    std::vector<std::uint8_t> picture;
    double from_ms = 0;
    double until_ms = 0;
  };
  const std::vector<std::string> trace = Lines(Path("trace.txt"));
  ASSERT_FALSE(trace.empty());
  // stod reads the number that opens a trace line, the frame's time in milliseconds. Subtracting
  // the first one puts the trace on the GIF's clock, which starts at 0.
  const double first_ms = std::stod(trace.front());
  std::vector<Shown> shown;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06zu.png", i);
    std::vector<std::uint8_t> picture = vel3::testing::ReadPngPixels(Path("frames") + "/" + name);
    const double at_ms = std::stod(trace[i]) - first_ms;
    // Frames that repeat the picture are folded into one entry. Its end is filled in only when a
    // different picture comes, or after the loop for the last one, which is given one more frame
    // at 70 Hz.
    if (!shown.empty() && picture == shown.back().picture)
      continue;
    if (!shown.empty())
      shown.back().until_ms = at_ms;
    shown.push_back({std::move(picture), at_ms, 0});
  }
  shown.back().until_ms = std::stod(trace.back()) - first_ms + 1000.0 / 70;

  // Every picture of the GIF is one the machine showed, in the same order,
  // and at every moment of the GIF the machine showed it within 10 ms.
  const vel3::testing::PlayedGif played = vel3::testing::PlayGif(Path("clip.gif"));
  ASSERT_FALSE(played.pictures.empty());
  EXPECT_EQ(played.width, 720);
  EXPECT_EQ(played.height, 400);
  std::size_t next = 0;
  double gif_ms = 0;
  for (std::size_t i = 0; i < played.pictures.size(); ++i) {
    // The search only moves forward, which enforces the order. Pictures the GIF left out are
    // stepped over, and next stays on a match, so a repeated GIF picture can match the same entry
    // again.
    while (next < shown.size() && shown[next].picture != played.pictures[i])
      ++next;
    ASSERT_LT(next, shown.size()) << "GIF picture " << i << " was not shown, or not in order";
    // GIF delays count hundredths of a second, so 2 is 20 ms. That is longer than one retrace, and
    // the 10 ms allowed on either side leaves room for it.
    const double gif_until_ms = gif_ms + played.delays_hundredths[i] * 10.0;
    EXPECT_GE(played.delays_hundredths[i], 2) << "picture " << i;
    EXPECT_GE(gif_ms, shown[next].from_ms - 10) << "picture " << i;
    EXPECT_LE(gif_until_ms, shown[next].until_ms + 10) << "picture " << i;
    gif_ms = gif_until_ms;
  }
  // The run ends within a frame after the last one presented.
  EXPECT_NEAR(gif_ms, shown.back().until_ms, 1000.0 / 70 + 10);
}

TEST_F(Vel3Command, RecordingOptionsShapeTheGif) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int width;
    int height;
    bool loops;
  };
  // With 720 columns, 4:3 gives 720 x 3 / 4 = 540 lines, while square pixels keep the 400 lines
  // drawn. 1024 x 576 has neither shape, so a size that was asked for must win over both.
  const std::vector<Case> cases{
      {"the monitor's 4:3 by default, played once", {}, 720, 540, false},
      {"square pixels", {"--square-pixels"}, 720, 400, false},
      {"a size of its own, looping",
       {"--record-size", "1024x576", "--record-loop"},
       1024,
       576,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments{Magazine(), "--keys", "+100 Esc", "--record",
                                       Path("shaped.gif")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome run = Vel3(arguments);
    ASSERT_EQ(run.status, 7) << run.err;
    // Only the size and the loop flag are compared here, so the pictures themselves are not asked
    // for.
    const vel3::testing::PlayedGif played =
        vel3::testing::PlayGif(Path("shaped.gif"), vel3::testing::GifPictures::kTimingOnly);
    EXPECT_EQ(played.width, c.width);
    EXPECT_EQ(played.height, c.height);
    EXPECT_EQ(played.loops, c.loops);
  }
}

TEST_F(Vel3Command, ARecordingSizeIsWidthByHeightWithinBounds) {
  // The cases are a missing height, a size too small, a third number, a width too large, a
  // negative height, and each half left empty.
  for (const char* size : {"720", "8x8", "720x540x2", "99999x540", "720x-540", "x540", "720x"}) {
    const Outcome run =
        Vel3({Magazine(), "--keys", "Esc", "--record", Path("clip.gif"), "--record-size", size});
    EXPECT_EQ(run.status, 64) << size;
    EXPECT_NE(run.err.find("--record-size"), std::string::npos) << run.err;
  }
}

// A recording's options are refused where they would do nothing, each error
// naming its option.
TEST_F(Vel3Command, ARecordingsOptionsAreRefusedWhereTheyWouldDoNothing) {
  // Both option and named must occur in the message: the option at fault, and the word that tells
  // why, either the refused value or the kind of recording involved.
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* option;
    const char* named;
  };
  const std::vector<Case> cases{
      {"a rate of its own",
       {"--record", Path("clip.mp4"), "--record-fps", "65"},
       "--record-fps",
       "65"},
      {"a rate not a number",
       {"--record", Path("clip.webm"), "--record-fps", "fast"},
       "--record-fps",
       "fast"},
      {"a rate for a GIF",
       {"--record", Path("clip.gif"), "--record-fps", "60"},
       "--record-fps",
       "GIF"},
      {"a rate and no recording", {"--record-fps", "70"}, "--record-fps", "video"},
      {"a size and no recording", {"--record-size", "720x540"}, "--record-size", "--record"},
      {"a loop and no recording", {"--record-loop"}, "--record-loop", "GIF"},
      {"a loop for a video",
       {"--record", Path("clip.mp4"), "--record-loop"},
       "--record-loop",
       "video"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments{Magazine(), "--keys", "Esc"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome run = Vel3(arguments);
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.err.find(c.option), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

TEST_F(Vel3Command, ARecordingThatCannotBeWrittenIsNamed) {
  const std::string missing = Path("no-such-folder/clip.gif");
  const Outcome run = Vel3({Magazine(), "--keys", "Esc", "--record", missing});
  EXPECT_EQ(run.status, 74);
  EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
}

}  // namespace
