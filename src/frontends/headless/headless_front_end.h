#pragma once

// The front end of tests and scripted runs: machine time is virtual and never
// waits for the wall clock, keys come from a key script, and what the screen
// showed goes to files: the last frame as a PNG picture, every frame as a
// numbered PNG, a trace line per frame, and the cells shown at the end.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/headless/key_script.h"
#include "frontends/headless/scripted_keys.h"
#include "machine/clock.h"
#include "machine/frontend.h"
#include "output/output_file.h"

namespace vel3::machine {
class Vga;
}

namespace vel3::frontends {

struct HeadlessOutputs {
  std::optional<std::filesystem::path> dump;
  std::optional<std::filesystem::path> frames_directory;
  std::optional<std::filesystem::path> trace;
};

class HeadlessFrontEnd final : public machine::FrontEnd {
 public:
  HeadlessFrontEnd(std::vector<ScriptedKey> keys, HeadlessOutputs outputs);

  // Creates the trace file and the frames folder before the run starts.
  // Returns an empty string, or a message that names what cannot be written.
  std::string open_outputs();
  // After the run: writes the dump. Returns an empty
  // string, or the message of the first output that could not be written
  // (a frame picture that failed during the run included).
  std::string finish(const machine::Vga& vga);

  void present(const machine::PresentedFrame& frame) override;
  void synchronize(machine::MachineTime now, machine::Keyboard& keyboard) override;
  machine::MachineTime wait_for_key(machine::MachineTime now, machine::Keyboard& keyboard,
                                    machine::KeyWait wait) override;

  std::uint64_t frames_presented() const { return frames_presented_; }

 private:
  void write_frame_picture(const machine::PresentedFrame& frame);

  ScriptedKeys keys_;
  HeadlessOutputs outputs_;
  machine::VirtualClock clock_;
  std::unique_ptr<output::OutputFile> trace_;
  std::uint64_t frames_presented_ = 0;
  std::uint64_t last_hash_ = 0;
  std::string error_;
};

}  // namespace vel3::frontends
