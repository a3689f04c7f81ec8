#pragma once

// One emulated PC for the whole fuzzing process, with a DOS current directory
// of its own under the system's temporary folder, a front end that does
// nothing with frames and types the keys it is given, and a run of a routine
// through the platform's start-up and end. Every run starts from cleared
// program globals, no open file and an empty keyboard buffer; the adapter
// keeps what the run before left in it, as a PC does between programs.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "frontends/headless/key_script.h"

namespace vel3::fuzz {

struct FuzzOutcome {
  // The program ended by itself with this exit code...
  int exit_code = -1;
  // ...or the keys were used up while it waited for one.
  bool keys_used_up = false;
  // Its standard output: the runtime error report, if any.
  std::string out;
  // The most keystrokes the keyboard buffer held at any moment of the run.
  int most_keys_waiting = 0;
};

// The folder the machine's DOS sees as its current directory.
const std::filesystem::path& FuzzFolder();

// Writes a file into the folder, or removes it (when bytes is null).
void PutFile(std::string_view name, std::string_view bytes);
void RemoveFile(std::string_view name);

// Runs routine as the program, typing keys whenever it waits for one.
FuzzOutcome RunFuzzProgram(const std::function<void()>& routine,
                           std::vector<frontends::ScriptedKey> keys = {});

// Has libFuzzer try inputs up to `most_bytes` long, the most the tools
// accept of what the target reads, unless its command line gives -max_len:
// to be called from LLVMFuzzerInitialize, which sees the command line before
// libFuzzer reads it.
void FuzzInputsUpTo(std::size_t most_bytes, int* argc, char*** argv);

// Stops the process with a message when a property of the run does not hold,
// so that the fuzzer keeps the input.
[[noreturn]] void Violated(const std::string& what);

// Require(holds, "what") or Require(holds, [&] { return "what" + detail; }):
// a message that has to be put together is made only when it is needed.
template <class What>
void Require(bool holds, const What& what) {
  if (holds)
    return;
  if constexpr (std::is_invocable_v<const What&>) {
    Violated(what());
  } else {
    Violated(what);
  }
}

}  // namespace vel3::fuzz
