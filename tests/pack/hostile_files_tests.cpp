// vel3-pack and vel3-textart given files that are not what they should be: a
// folder or a FIFO where a file belongs, files far larger than the format can
// hold (sparse, so they cost no disk), sources that lead out of the source
// folder, and output folders that must not be replaced. Each is a message
// that names the file, status 1, nothing outside the output folder touched,
// and little memory: every command here is measured with getrusage.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "pack_test.h"
#include "support/child_memory.h"
#include "tools/pack/issue_folder.h"

namespace vel3::pack_tests {
namespace {

namespace fs = std::filesystem;

// Each case gets new folders. The order of the members matters: issue and outside take their paths
// from work, which must be built first. Neither of the two exists until a case or a build makes
// it.
struct Folders {
  IssueFolder source;
  IssueFolder work;
  fs::path issue = work.path() / "issue";
  fs::path outside = work.path() / "outside.txt";

  // The name is dereferenced unchecked, so key and item must be a pair for which ContentFileNameOf
  // has a file name.
  fs::path ContentFile(std::string_view key, int item) const {
    return issue / *tools::ContentFileNameOf(key, item);
  }
  // Starts from the unedited fixture and overwrites issue.toml; the source files already in the
  // folder stay as they are. The change is called before this returns, so it may capture locals by
  // reference.
  void Manifest(const std::function<void(std::vector<FixtureSection>&)>& change) const {
    std::vector<FixtureSection> sections = FixtureSections();
    change(sections);
    source.Write("issue.toml", ManifestText(sections));
  }
};

// Makes a file that claims the given size without holding data: an empty file is created and then
// stretched, which leaves a hole. Whatever stood at the path goes first.
void Sparse(const fs::path& path, std::uintmax_t size) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
  // The braces are needed: with parentheses this would declare a variable named path. The
  // temporary stream creates the file and closes it at the end of the statement.
  std::ofstream{path};
  fs::resize_file(path, size);
}

void Fifo(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
  // A failed ASSERT leaves this function but not its caller, so the case still runs on, with the
  // failure recorded.
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

void Folder(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
  fs::create_directories(path);
}

// The table sets fields by name, which the language allows in the order of declaration alone, so
// moving a field breaks the rows that use it. Fields left out keep the defaults below, which
// describe the usual case: vel3-pack refuses with status 1.
struct Case {
  const char* name;
  std::function<void(Folders&)> make;
  // The command line after the program; {source}, {issue} and {work} stand
  // for those folders.
  std::string arguments;
  const char* program = VEL3_PACK;
  // The folder the command runs in ({work} unless given).
  std::string directory = "{work}";
  int status = 1;
  // An empty message is found in any output, so a row without one makes no demand on what is
  // printed.
  const char* message = "";
  std::function<void(const Folders&)> verify = nullptr;
};

// ctest and a failure name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Puts the real folders into a command line, so that "check {issue}" names the issue folder of the
// case at hand.
std::string Filled(std::string text, const Folders& folders) {
  const std::pair<const char*, std::string> names[] = {{"{source}", folders.source.path()},
                                                       {"{issue}", folders.issue},
                                                       {"{work}", folders.work.path()}};
  for (const auto& [name, value] : names) {
    // The search starts again from the front after each replacement and ends when the name is
    // gone, so a value must not contain the name it replaces.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
      text.replace(at, std::string_view(name).size(), value);
  }
  return text;
}

struct CommandResult {
  int status = -1;
  std::string err;
};

// The shell enters the case's folder before it starts the program, so a relative path to the
// program would be looked up from there. Folder and error file are quoted; the arguments are not,
// as the shell has to split them.
CommandResult RunCase(const Case& c, const Folders& folders) {
  const fs::path err = folders.work.path() / "stderr.txt";
  // A FIFO that is opened for reading waits for a writer for ever: the
  // timeout turns such a wait into a failure of the test.
  const std::string command = "cd '" + Filled(c.directory, folders) + "' && timeout 20 " +
                              c.program + " " + Filled(c.arguments, folders) + " >/dev/null 2>'" +
                              err.string() + "'";
  // When the time runs out, timeout exits with 124, which matches no status in the table, so a
  // hang shows up as a wrong status.
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(err)};
}

// Many cases need a sound issue to damage, and this makes it with the program under test. It
// borrows RunCase by way of a small case that has no make step, as RunCase does not call one.
void Build(const Folders& folders) {
  ASSERT_EQ(RunCase(Case{.name = "build", .make = nullptr, .arguments = "build {source} {issue}"},
                    folders)
                .status,
            0);
}

// A process id that no process has.
pid_t EndedProcess() {
  // Starts high, where process ids are seldom in use, and goes down until one is free.
  pid_t pid = 4'000'000;
  // Signal 0 sends nothing and just asks whether the process exists. Success means it does, and so
  // does a failure other than ESRCH, such as not being allowed to signal it. errno is looked at
  // after a failure alone, when it is valid.
  while (::kill(pid, 0) == 0 || errno != ESRCH)
    --pid;
  return pid;
}

// The lambdas run inside the test, not when the table is built. The cases on damaged issues follow
// one pattern: build, replace one file, then expect a message that names what was found there.
const Case kCases[] = {
    // Files of an issue folder that are no files.
    {.name = "check, the index a folder",
     .make =
         [](Folders& f) {
           Build(f);
           Folder(f.issue / "Vel3.Dat");
         },
     .arguments = "check {issue}",
     .message = "Vel3.Dat: error: the index cannot be read: it is a folder, not a file"},
    {.name = "check, the index a FIFO",
     .make =
         [](Folders& f) {
           Build(f);
           Fifo(f.issue / "Vel3.Dat");
         },
     .arguments = "check {issue}",
     .message = "Vel3.Dat: error: the index cannot be read: it is a FIFO, not a file"},
    {.name = "check, the index a link out of the folder",
     .make =
         [](Folders& f) {
           Build(f);
           // The real index has to go first, because a link cannot be created over an existing
           // file.
           fs::remove(f.issue / "Vel3.Dat");
           // The target is a plain file outside the issue folder, so it is where the link leads,
           // and not the kind of file, that the check has to object to.
           fs::create_symlink("/etc/hostname", f.issue / "Vel3.Dat");
         },
     .arguments = "check {issue}",
     .message = "the index leads out of the issue folder; opening a section stops the magazine "
                "with runtime error 3"},
    {.name = "check, a content file a folder",
     .make =
         [](Folders& f) {
           Build(f);
           Folder(f.ContentFile("intro", 1));
         },
     .arguments = "check {issue}",
     .message = "error: the content file cannot be read (it is a folder, not a file)"},
    {.name = "check, a content file a FIFO",
     .make =
         [](Folders& f) {
           Build(f);
           Fifo(f.ContentFile("intro", 1));
         },
     .arguments = "check {issue}",
     .message = "error: the content file cannot be read (it is a FIFO, not a file)"},
    {.name = "check, a content file of 5 GB",
     .make =
         [](Folders& f) {
           Build(f);
           // The size is beyond 32 bits and must appear in the message in full. The limit it is
           // held against, 40,800 bytes, is 255 rows of 160 bytes.
           Sparse(f.ContentFile("intro", 1), 5'000'000'000);
         },
     .arguments = "check {issue}",
     .message = "(it is 5000000000 bytes, more than the 40800 it may have)"},
    {.name = "render, a content file of 5 GB",
     .make = [](Folders& f) { Sparse(f.work.path() / "big.bin", 5'000'000'000); },
     .arguments = "render {work}/big.bin {work}/big.png",
     .message = "big.bin: error: cannot read: it is 5000000000 bytes, more than the 40800",
     .verify = [](const Folders& f) { EXPECT_FALSE(fs::exists(f.work.path() / "big.png")); }},
    {.name = "render, a content file a FIFO",
     .make = [](Folders& f) { Fifo(f.work.path() / "pipe.bin"); },
     .arguments = "render {work}/pipe.bin {work}/pipe.png",
     .message = "pipe.bin: error: cannot read: it is a FIFO, not a file"},
    {.name = "render, an issue folder whose content file is a folder",
     .make =
         [](Folders& f) {
           Build(f);
           // Rendering a folder draws the entries of the whole issue, so one bad content file
           // among them must stop it with a message too.
           Folder(f.ContentFile("arti", 2));
         },
     .arguments = "render {issue} {work}/sheet.png",
     .message = "error: cannot read: it is a folder, not a file"},
    // Sources.
    {.name = "build, the manifest a folder",
     .make = [](Folders& f) { Folder(f.source.path() / "issue.toml"); },
     .arguments = "build {source} {issue}",
     .message = "issue.toml: error: cannot read the manifest: it is a folder, not a file"},
    {.name = "build, a source a folder",
     .make = [](Folders& f) { Folder(f.source.path() / "one.txt"); },
     .arguments = "build {source} {issue}",
     .message = "one.txt: error: cannot read: it is a folder, not a file",
     .verify = [](const Folders& f) { EXPECT_FALSE(fs::exists(f.issue)); }},
    {.name = "build, a source a FIFO",
     .make = [](Folders& f) { Fifo(f.source.path() / "art.ans"); },
     .arguments = "build {source} {issue}",
     .message = "art.ans: error: cannot read: it is a FIFO, not a file"},
    {.name = "build, a text source of 2 GB",
     .make = [](Folders& f) { Sparse(f.source.path() / "one.txt", 2'000'000'000); },
     .arguments = "build {source} {issue}",
     .message = "one.txt: error: cannot read: it is 2000000000 bytes, more than the 4194304"},
    {.name = "build, an ANSI source of 2 GB",
     .make = [](Folders& f) { Sparse(f.source.path() / "art.ans", 2'000'000'000); },
     .arguments = "build {source} {issue}",
     .message = "art.ans: error: cannot read: it is 2000000000 bytes, more than the 4194304"},
    {.name = "build, a source up the folder",
     .make =
         [](Folders& f) {
           f.work.Write("outside.txt", "secret\n");
           f.Manifest([](auto& sections) { sections[0].entries[0].source = "../outside.txt"; });
         },
     .arguments = "build {source} {issue}",
     .message = "the source \"../outside.txt\" leads out of the manifest's folder"},
    {.name = "build, a source by its absolute path",
     .make =
         [](Folders& f) {
           f.work.Write("outside.txt", "secret\n");
           // The lambda keeps a reference to this string, which outlives the call to Manifest.
           const std::string path = f.outside.string();
           f.Manifest([&path](auto& sections) { sections[0].entries[0].source = path; });
         },
     .arguments = "build {source} {issue}",
     .message = "is an absolute path; name it from the manifest's folder"},
    {.name = "build, a source a link out of the folder",
     .make =
         [](Folders& f) {
           f.work.Write("outside.txt", "secret\n");
           // The link lies inside the source folder and its name looks harmless, so the text of
           // the manifest gives nothing away; the refusal has to come from following the link.
           fs::create_symlink(f.outside, f.source.path() / "link.txt");
           f.Manifest([](auto& sections) { sections[0].entries[0].source = "link.txt"; });
         },
     .arguments = "build {source} {issue}",
     .message = "the source \"link.txt\" is a link that leads out of the manifest's folder",
     .verify = [](const Folders& f) { EXPECT_FALSE(fs::exists(f.issue)); }},
    // Output folders.
    {.name = "build into the current folder",
     .make = [](Folders& f) { f.work.Write("notes.txt", "mine"); },
     .arguments = "build {source} .",
     .message = "is the current folder or holds it",
     .verify = [](const Folders& f) { EXPECT_EQ(ReadFile(f.work.path() / "notes.txt"), "mine"); }},
    {.name = "build into a folder above the sources",
     .make = [](Folders&) {},
     .arguments = "build {source} {source}/..",
     .message = "holds the issue's sources; the output goes elsewhere",
     .verify = [](const Folders& f) { EXPECT_TRUE(fs::exists(f.source.path() / "one.txt")); }},
    {.name = "build through a link to the output folder",
     .make =
         [](Folders& f) {
           // This first build gives the folder its marker, so the second one may replace it. It
           // must put the new issue where the link points and leave the link itself a link.
           Build(f);
           fs::create_symlink(f.issue, f.work.path() / "link");
         },
     .arguments = "build {source} {work}/link",
     .status = 0,
     .verify =
         [](const Folders& f) {
           EXPECT_TRUE(fs::is_symlink(f.work.path() / "link"));
           EXPECT_TRUE(fs::exists(f.issue / "Vel3.Dat"));
         }},
    {.name = "build after a build that was killed",
     .make =
         [](Folders& f) {
           Build(f);
           const std::string ended = std::to_string(EndedProcess());
           // The test's own process id serves as a build that is still running, since the test is
           // alive for as long as the command runs.
           const std::string running = std::to_string(::getpid());
           // Four leftovers: the first two are marked and belong to an ended process, so the build
           // must clear them away. The third belongs to a live process and the fourth has no
           // marker; both must stay.
           for (const std::string& name :
                {".issue.pack-" + ended + "-0", ".issue.previous-" + ended + "-3",
                 ".issue.pack-" + running + "-0", ".issue.pack-" + ended + "-1"}) {
             fs::create_directories(f.work.path() / name);
             // The last is not one vel3-pack made: it has no marker.
             if (name != ".issue.pack-" + ended + "-1")
               f.work.Write(name + "/" + std::string(tools::kMadeByMarker), "");
           }
         },
     .arguments = "build {source} {issue}",
     .status = 0,
     .verify =
         [](const Folders& f) {
           std::vector<std::string> left;
           for (const fs::directory_entry& entry : fs::directory_iterator(f.work.path())) {
             const std::string name = entry.path().filename().string();
             if (name.starts_with(".issue."))
               left.push_back(name.substr(0, name.find('-')) +
                              (name.ends_with("-1") ? " unmarked" : ""));
           }
           // A directory is listed in no fixed order.
           std::sort(left.begin(), left.end());
           // The folder of a build still running stays, and so does what
           // vel3-pack did not make.
           EXPECT_EQ(left, (std::vector<std::string>{".issue.pack", ".issue.pack unmarked"}));
         }},
    // vel3-textart.
    {.name = "vel3-textart, a folder source",
     .make = [](Folders& f) { Folder(f.work.path() / "art.txt"); },
     .arguments = "rows {work}/art.txt {work}/art.bin",
     .program = VEL3_TEXTART,
     .message = "art.txt: cannot read: it is a folder, not a file"},
    {.name = "vel3-textart, a FIFO source",
     .make = [](Folders& f) { Fifo(f.work.path() / "art.txt"); },
     .arguments = "render {work}/art.txt {work}/art.png",
     .program = VEL3_TEXTART,
     .message = "art.txt: cannot read: it is a FIFO, not a file"},
    {.name = "vel3-textart, a source of 2 GB",
     .make = [](Folders& f) { Sparse(f.work.path() / "art.txt", 2'000'000'000); },
     .arguments = "rows {work}/art.txt {work}/art.bin",
     .program = VEL3_TEXTART,
     .message = "art.txt: cannot read: it is 2000000000 bytes"},
};

class HostileFiles : public ::testing::TestWithParam<Case> {};

// The order is fixed: the sound sources come first, because make spoils them or builds from them,
// and verify looks at what the command left. The few rows with status 0 pass through the same
// steps.
TEST_P(HostileFiles, AreRefusedByName) {
  const Case& c = GetParam();
  Folders folders;
  WriteSourceFolder(folders.source, FixtureSections());
  c.make(folders);
  const CommandResult run = RunCase(c, folders);
  EXPECT_EQ(run.status, c.status) << run.err;
  // The whole of standard error goes with a failure, since the expected text is just a part of the
  // message.
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  // Calling an empty std::function would throw, and many rows have no verify.
  if (c.verify)
    c.verify(folders);
  // getrusage gives a high-water mark for children that have ended, so a build run by make counts
  // as well. A program that read a file of gigabytes before judging its size would be caught here.
  EXPECT_LT(vel3::testing::PeakChildMemoryBytes(), vel3::testing::kMostChildMemoryBytes);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           // Test names may hold letters, digits and underscores, so "check, the
                           // index a FIFO" becomes check__the_index_a_FIFO. Two cases must
                           // therefore differ in more than punctuation.
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace vel3::pack_tests
