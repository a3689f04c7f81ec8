#pragma once

// An animated GIF of everything an adapter showed: one GIF frame for every
// presented frame whose picture changed, each shown for as long as the machine
// showed it. GIF counts time in hundredths of a second and a frame lasts 1/70
// of one, so every delay is the difference of the two frames' start times
// rounded down to hundredths: the delays then add up to the machine time.
//
// The file is written whole or not at all (see OutputFile).
//
// Frames are encoded on a thread of their own, so that a paced effect never
// waits for the encoder; each frame stores only the rectangle that changed,
// with a colour table of its own from the colours the DAC gave it.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "machine/frame.h"

namespace vel3::frontends {

class GifRecording {
 public:
  // Creates the file. On failure `error` names it and the result is empty.
  static std::unique_ptr<GifRecording> Create(const std::filesystem::path& path,
                                              std::string& error);
  ~GifRecording();
  GifRecording(const GifRecording&) = delete;
  GifRecording& operator=(const GifRecording&) = delete;

  // Called for every presented frame; an unchanged one only lengthens the
  // frame before it.
  void add(const machine::PresentedFrame& frame);
  // Whether a write has failed; the rest of the recording would be lost, and
  // finish() says why.
  bool failed() const { return failed_; }
  // Ends the last frame at `end`, writes the rest of the file and closes it.
  // Returns an empty string, or a message naming the file.
  std::string finish(machine::MachineTime end);

 private:
  struct Encoder;
  struct Pending {
    std::unique_ptr<machine::FrameImage> image;
    machine::MachineTime time = 0;
  };

  explicit GifRecording(std::unique_ptr<Encoder> encoder);
  void run_encoder();

  std::unique_ptr<Encoder> encoder_;
  std::mutex mutex_;
  std::condition_variable queue_changed_;
  std::deque<Pending> queue_;
  bool finishing_ = false;
  machine::MachineTime end_time_ = 0;
  bool started_ = false;
  std::atomic<bool> failed_ = false;
  std::thread worker_;
};

}  // namespace vel3::frontends
