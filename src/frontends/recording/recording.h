#pragma once

// A recording of everything an adapter showed, from the first presented frame
// to the end of the run, as an animated GIF or a video (FILE.mp4, H.264;
// FILE.webm, VP9). Each is made on a thread of its own, so that a paced
// effect never waits for the encoder, and written whole or not at all (see
// OutputFile).

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "machine/frame.h"
#include "picture/picture_fit.h"

namespace vel3::frontends {

enum class RecordingFormat { kGif, kMp4, kWebm };

// The format a file's name asks for: .mp4 or .webm (in any case) a video,
// any other name (a device, a pipe) a GIF.
RecordingFormat RecordingFormatOf(const std::filesystem::path& path);

enum class PixelShape {
  // Each pixel 1.35 times as tall as wide, as a 4:3 monitor shows 720x400.
  kMonitor,
  kSquare,
};

// A video's frame rates: a 60 Hz screen's, or one video frame for each of the
// adapter's (70.087 a second).
inline constexpr int kDefaultVideoFrameRate = 60;
inline constexpr int kMachineVideoFrameRate = 70;

struct RecordingOptions {
  PixelShape pixel_shape = PixelShape::kMonitor;
  // The size of the recording's frames; the picture is the largest rectangle
  // of its shape in them, centred on black. Empty for the format's default:
  // 720x540 for a GIF, 1440x1080 for a video (720x400 and 1440x800 with
  // square pixels).
  picture::PixelSize size;
  // A GIF plays again and again instead of once.
  bool loop = false;
  // A video's frames a second: kDefaultVideoFrameRate or
  // kMachineVideoFrameRate. A GIF is timed in hundredths of a second instead.
  int frames_per_second = kDefaultVideoFrameRate;
};

class Recording {
 public:
  virtual ~Recording() = default;
  // Called for every presented frame.
  virtual void add(const machine::PresentedFrame& frame) = 0;
  // Whether a write has failed; the rest of the recording would be lost, and
  // finish() says why.
  virtual bool failed() const = 0;
  // Ends the last frame at `end`, writes the rest of the file and closes it.
  // Returns an empty string, or a message naming the file.
  virtual std::string finish(machine::MachineTime end) = 0;
  // From wall-clock time `when` on, no more pictures are encoded: the
  // recording ends with the last one encoded by then, so that finish() and
  // any add() waiting for the encoder return soon after. Called from any
  // thread, when the run must end (an ending signal).
  virtual void stop_by(std::chrono::steady_clock::time_point when) = 0;
};

// The size of the frames of a recording in `format`: the options' size, or
// the format's default.
picture::PixelSize RecordingFrameSize(const RecordingOptions& options, RecordingFormat format);

// Creates the file, in the format its name asks for. On failure `error` names
// it and the result is empty.
std::unique_ptr<Recording> CreateRecording(const std::filesystem::path& path,
                                           const RecordingOptions& options, std::string& error);

}  // namespace vel3::frontends
