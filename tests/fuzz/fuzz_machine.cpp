/*
 * Keeps one emulated PC alive for the whole process and runs a routine on it per call, with
 * scripted keys as its only input. Fixture files go into a temporary folder that the machine has
 * as its current directory, so a target puts or removes them before the run that reads them. The
 * front end types the keys and records how full the keyboard buffer got; the run gathers that, the
 * exit code and the output into one outcome.
 */
#include "fuzz_machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "frontends/headless/scripted_keys.h"
#include "machine/frontend.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/run_stopped.h"
#include "platform/program.h"

namespace vel3::fuzz {
namespace {

// Every input writes its files afresh: in memory when the system has a
// memory file system and TMPDIR does not say otherwise.
std::filesystem::path TemporaryBase() {
  // With an error_code, a missing /dev/shm counts as "not a directory" instead of throwing.
  std::error_code error;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error) &&
      access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return std::filesystem::temp_directory_path();
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
    // modifiable string.
    std::string pattern = (TemporaryBase() / "vel3-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("vel3 fuzz: mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  // Removal errors are dropped because a destructor must not throw. An abort skips this, so the
  // folder then stays on disk.
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class FuzzFrontEnd final : public machine::FrontEnd {
 public:
  // Must come before the machine calls synchronize or wait_for_key: both dereference keys_, which
  // is empty until then.
  void start(std::vector<frontends::ScriptedKey> keys) {
    keys_.emplace(std::move(keys));
    most_keys_waiting_ = 0;
  }
  int most_keys_waiting() const { return most_keys_waiting_; }

  void present(const machine::PresentedFrame&) override {}
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override {
    keys_->type_due_keys(now, keyboard);
    Note(keyboard);
  }
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override {
    const machine::MachineTime resume = keys_->wait_for_key(now, keyboard, wait);
    Note(keyboard);
    return resume;
  }

 private:
  void Note(const machine::Keyboard& keyboard) {
    most_keys_waiting_ = std::max(most_keys_waiting_, keyboard.size());
  }

  std::optional<frontends::ScriptedKeys> keys_;
  int most_keys_waiting_ = 0;
};

// Member order matters: the machine takes the front end and the folder's path, so both are built
// before it and destroyed after it.
struct FuzzPc {
  TemporaryFolder folder;
  FuzzFrontEnd front_end;
  machine::Machine machine{front_end, machine::MachineOptions{.current_directory = folder.path()}};
};

FuzzPc& Pc() {
  static FuzzPc pc;
  return pc;
}

}  // namespace

const std::filesystem::path& FuzzFolder() {
  return Pc().folder.path();
}

void PutFile(std::string_view name, std::string_view bytes) {
  std::ofstream file(FuzzFolder() / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file)
    Violated("cannot write the fixture " + std::string(name));
}

void RemoveFile(std::string_view name) {
  std::error_code ignored;
  // A file that does not exist is no error here, so a target may call this on every input.
  std::filesystem::remove(FuzzFolder() / name, ignored);
}

FuzzOutcome RunFuzzProgram(const std::function<void()>& routine,
                           std::vector<frontends::ScriptedKey> keys) {
  FuzzPc& pc = Pc();
  // A power-on per input would cost far more than the run (it clears all of
  // video memory through the adapter); the start-up clears every program
  // global and the end closes every file, so only the keyboard is left over.
  pc.machine.keyboard().clear();
  pc.front_end.start(std::move(keys));
  FuzzOutcome outcome;
  std::ostringstream out;
  std::ostringstream err;
  try {
    outcome.exit_code = platform::RunProgram(pc.machine, routine, out, err);
  } catch (const machine::RunStopped&) {
    // exit_code keeps its initial -1 on this path.
    outcome.keys_used_up = true;
  }
  outcome.out = out.str();
  outcome.most_keys_waiting = pc.front_end.most_keys_waiting();
  return outcome;
}

void Violated(const std::string& what) {
  std::fprintf(stderr, "vel3 fuzz: property violated: %s\n", what.c_str());
  std::abort();
}

void FuzzInputsUpTo(std::size_t most_bytes, int* argc, char*** argv) {
  // Static because libFuzzer goes on using these pointers after the return.
  static std::vector<char*> arguments;
  static std::string max_len;
  arguments.assign(*argv, *argv + *argc);
  for (char* argument : arguments) {
    if (std::string_view(argument).starts_with("-max_len="))
      return;
  }
  max_len = "-max_len=" + std::to_string(most_bytes);
  arguments.push_back(max_len.data());
  // The closing null is not counted: two arguments become four elements and an argc of 3.
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
}

}  // namespace vel3::fuzz
