#include "app/app.h"

#include <iostream>

#include "app/command_line.h"
#include "app/ending_signals.h"
#include "app/exit_status.h"
#include "app/interactive_front_end.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/headless/key_script.h"
#include "frontends/recording/recording_front_end.h"
#include "machine/run_stopped.h"
#include "machine/vga.h"
#include "output/bounded_file.h"
#include "output/png_file.h"
#include "output/shown_text.h"
#include "output/temporary_files.h"

namespace vel3::app {
namespace {

// A message of vel3's to the person who runs it; whatever it quotes (a path
// from the command line, an environment variable) is shown, not acted on by
// the terminal.
void Say(std::string_view message) {
  std::cerr << "vel3: " << output::ShownMessage(message) << '\n';
}

// The key script text, from the command line or its file; nullopt (with a
// message) when the file cannot be read. A pipe is read as well as a file.
std::optional<std::string> KeyScriptText(const CommandLine& command_line) {
  if (command_line.keys)
    return *command_line.keys;
  if (!command_line.keys_file)
    return std::string();
  output::BoundedRead read = output::ReadBoundedFile(
      *command_line.keys_file, frontends::kMostKeyScriptBytes, output::AcceptedFiles::kAnyReadable);
  if (!read.bytes) {
    Say("cannot read the key script " + command_line.keys_file->string() + ": " + read.fault);
  }
  return std::move(read.bytes);
}

frontends::HeadlessOutputs OutputsOf(const CommandLine& command_line) {
  return frontends::HeadlessOutputs{
      .dump = command_line.dump,
      .frames_directory = command_line.frames_directory,
      .trace = command_line.trace,
  };
}

machine::MachineOptions MachineOptionsOf(const CommandLine& command_line) {
  return machine::MachineOptions{
      .current_directory = command_line.folder,
      .drive_c = command_line.drive_c,
      .speed_factor = command_line.speed_factor,
  };
}

frontends::RecordingOptions RecordingOptionsOf(const CommandLine& command_line) {
  return frontends::RecordingOptions{
      .pixel_shape = command_line.square_pixels ? frontends::PixelShape::kSquare
                                                : frontends::PixelShape::kMonitor,
      .size = command_line.record_size.value_or(picture::PixelSize{}),
      .loop = command_line.record_loop,
      .frames_per_second = command_line.record_fps.value_or(frontends::kDefaultVideoFrameRate),
  };
}

// Every way the program can end comes out here as one exit status, or as the
// ending signal that stopped it (set in `signal_number`).
int RunProgram(const Program& program, machine::Machine& machine, int& signal_number) {
  try {
    return program(machine);
  } catch (const machine::RunStopped& stop) {
    Say(std::string(stop.what()) + "; the run stops");
    return kExitScriptUsedUp;
  } catch (const machine::OutputFailed&) {
    // The output's own message follows when the outputs are finished.
    return kExitCannotWrite;
  } catch (const machine::EndingSignal& ending) {
    signal_number = ending.signal_number();
    return kExitInternalError;
  } catch (const std::exception& error) {
    Say(std::string("internal error: ") + error.what());
    return kExitInternalError;
  }
}

// The outputs every front end can make: a recording of the whole run, and a
// screenshot of the screen as it stands at the end (the picture the monitor
// goes on showing while the program waits for a key or after it has ended).
class SharedOutputs {
 public:
  // Returns false, with the message written, when the recording cannot be made.
  // An ending signal stops the recording's pictures soon after it comes.
  bool open(const CommandLine& command_line, EndingSignalWatch& signals) {
    command_line_ = &command_line;
    if (!command_line.record)
      return true;
    std::string error;
    recording_ =
        frontends::CreateRecording(*command_line.record, RecordingOptionsOf(command_line), error);
    if (!recording_) {
      Say(error);
      return false;
    }
    signals.on_signal([recording = recording_.get()](std::chrono::steady_clock::time_point when) {
      recording->stop_by(when + EndingSignalWatch::kStopRecordingAfter);
    });
    return true;
  }

  // The front end the machine talks to: `shown`, or a recording in front of it.
  machine::FrontEnd& front_end(machine::FrontEnd& shown) {
    if (!recording_)
      return shown;
    recorded_.emplace(shown, *recording_);
    return *recorded_;
  }

  // After the run; returns the exit status, which `status` stays unless an
  // output could not be written.
  int finish(machine::Machine& machine, int status) {
    std::string error;
    if (recording_)
      error = recording_->finish(machine.now());
    if (command_line_->screenshot) {
      auto picture = std::make_unique<machine::FrameImage>();
      machine.vga().render(*picture);
      if (std::string failed = output::WritePng(*command_line_->screenshot, *picture);
          error.empty()) {
        error = std::move(failed);
      }
    }
    if (error.empty())
      return status;
    Say(error);
    return kExitCannotWrite;
  }

 private:
  const CommandLine* command_line_ = nullptr;
  std::unique_ptr<frontends::Recording> recording_;
  std::optional<frontends::RecordingFrontEnd> recorded_;
};

// The run's exit status, unless a signal ended the program (`signal_number`)
// or came once it had ended: then the process ends by that signal.
int EndOfRun(const EndingSignalWatch& signals, int signal_number, int status) {
  if (signal_number == 0)
    signal_number = signals.signal_number();
  if (signal_number != 0)
    EndBySignal(signal_number);
  return status;
}

// A run shown to a person, in the window or the terminal.
int RunInteractive(const CommandLine& command_line, const Program& program) {
  // Before the front end opens, so that it finds the ending signals taken.
  EndingSignalWatch signals;
  std::string error;
  const std::unique_ptr<frontends::InteractiveFrontEnd> front_end =
      OpenInteractiveFrontEnd(command_line, error);
  if (!front_end) {
    Say(error);
    return kExitUsage;
  }
  signals.on_signal(
      [&front_end](std::chrono::steady_clock::time_point) { front_end->stop_waiting(); });
  signals.on_forced_end([&front_end] { front_end->give_back_now(); });
  SharedOutputs outputs;
  if (!outputs.open(command_line, signals))
    return kExitCannotWrite;
  SignalCheckedFrontEnd checked(outputs.front_end(*front_end));
  machine::Machine machine(checked, MachineOptionsOf(command_line));
  front_end->watch(machine.vga());
  int signal_number = 0;
  int status = RunProgram(program, machine, signal_number);
  front_end->finish();
  return EndOfRun(signals, signal_number, outputs.finish(machine, status));
}

}  // namespace

int RunVel3(int argc, const char* const* argv, const Program& program) {
  IgnoreOutputSignals();
  output::RemoveTemporariesOnSignals(output::CoveredSignals::kAllButEndingSignals);
  CommandLine command_line;
  if (const std::optional<int> status =
          ParseCommandLine(argc, argv, command_line, std::cout, std::cerr)) {
    return *status;
  }

  if (command_line.front_end != FrontEndKind::kHeadless &&
      (command_line.front_end || !AsksForHeadless(command_line))) {
    return RunInteractive(command_line, program);
  }

  const std::optional<std::string> script = KeyScriptText(command_line);
  if (!script)
    return kExitUsage;
  std::vector<frontends::ScriptedKey> keys;
  try {
    keys = frontends::ParseKeyScript(*script);
  } catch (const frontends::KeyScriptError& error) {
    Say(error.what());
    return kExitUsage;
  }

  EndingSignalWatch signals;
  frontends::HeadlessFrontEnd front_end(std::move(keys), OutputsOf(command_line));
  if (const std::string error = front_end.open_outputs(); !error.empty()) {
    Say(error);
    return kExitCannotWrite;
  }
  SharedOutputs outputs;
  if (!outputs.open(command_line, signals))
    return kExitCannotWrite;
  SignalCheckedFrontEnd checked(outputs.front_end(front_end));
  machine::Machine machine(checked, MachineOptionsOf(command_line));

  int signal_number = 0;
  int status = RunProgram(program, machine, signal_number);

  if (const std::string error = front_end.finish(machine.vga()); !error.empty()) {
    Say(error);
    status = kExitCannotWrite;
  }
  return EndOfRun(signals, signal_number, outputs.finish(machine, status));
}

}  // namespace vel3::app
