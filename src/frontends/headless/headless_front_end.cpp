/*
 * Carries a headless run's frames and end state to files and passes its scripted keys to the
 * keyboard. open_outputs() has to come before the first frame, as present() writes trace lines
 * only to a trace opened there; finish() then commits the trace and writes the dump. Errors travel
 * as strings, empty for success, and a picture's error stays in error_ until finish() returns it.
 */
#include "frontends/headless/headless_front_end.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "frontends/headless/frame_trace.h"
#include "machine/vga.h"
#include "output/png_file.h"

namespace vel3::frontends {
namespace {

// Zero padding keeps names in frame order up to 999999: frame 7 gives frame-000007.png. Even a
// 20-digit number fits, taking 31 of the 32 bytes with its terminator.
std::filesystem::path FramePicturePath(const std::filesystem::path& folder, std::uint64_t number) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "frame-%06llu.png",
                static_cast<unsigned long long>(number));
  return folder / name.data();
}

std::string WriteDump(const std::filesystem::path& path, const machine::Vga& vga) {
  const auto cells = vga.visible_cells();
  return output::WriteOutputFile(
      path, std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size()));
}

}  // namespace

HeadlessFrontEnd::HeadlessFrontEnd(std::vector<ScriptedKey> keys, HeadlessOutputs outputs)
    : keys_(std::move(keys)), outputs_(std::move(outputs)) {}

std::string HeadlessFrontEnd::open_outputs() {
  if (outputs_.trace) {
    std::string error;
    trace_ = output::OutputFile::Open(*outputs_.trace, error);
    if (!trace_)
      return error;
  }
  if (outputs_.frames_directory) {
    std::error_code error;
    std::filesystem::create_directories(*outputs_.frames_directory, error);
    // The second test catches a path that exists but is no folder, should create_directories
    // report no error for it.
    if (error || !std::filesystem::is_directory(*outputs_.frames_directory)) {
      return "cannot create folder " + outputs_.frames_directory->string() + ": " +
             (error ? error.message() : std::string("a file of that name is in the way"));
    }
  }
  return {};
}

void HeadlessFrontEnd::present(const machine::PresentedFrame& frame) {
  ++frames_presented_;
  if (outputs_.frames_directory && error_.empty())
    write_frame_picture(frame);
  if (trace_) {
    // An unchanged frame reuses the last hash. The first is hashed regardless, as last_hash_ holds
    // no picture's hash yet.
    if (frame.changed() || frames_presented_ == 1)
      last_hash_ = HashFrame(frame);
    trace_->write(TraceLine(frame, last_hash_) + '\n');
  }
}

void HeadlessFrontEnd::write_frame_picture(const machine::PresentedFrame& frame) {
  // After the first failure the run goes on without pictures; the failure is
  // reported when the run ends.
  error_ =
      output::WritePng(FramePicturePath(*outputs_.frames_directory, frame.number()), frame.image());
}

void HeadlessFrontEnd::synchronize(machine::MachineTime now, machine::Keyboard& keyboard) {
  clock_.keep_pace(now);
  keys_.type_due_keys(now, keyboard);
}

machine::MachineTime HeadlessFrontEnd::wait_for_key(machine::MachineTime now,
                                                    machine::Keyboard& keyboard,
                                                    machine::KeyWait wait) {
  return keys_.wait_for_key(now, keyboard, wait);
}

std::string HeadlessFrontEnd::finish(const machine::Vga& vga) {
  std::string error = error_;
  // A later failure never replaces an earlier one, yet the later outputs are still attempted.
  auto keep_first = [&error](std::string next) {
    if (error.empty())
      error = std::move(next);
  };
  if (trace_) {
    keep_first(trace_->commit());
    // With the trace gone, a repeated finish() cannot commit it twice.
    trace_.reset();
  }
  if (outputs_.dump)
    keep_first(WriteDump(*outputs_.dump, vga));
  return error;
}

}  // namespace vel3::frontends
