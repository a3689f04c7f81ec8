#pragma once

// A video of everything an adapter showed, at the adapter's own frame rate
// (70.087 frames a second, one video frame for each of the machine's), so
// that every picture lasts exactly as long as the machine showed it: H.264 in
// MP4 or VP9 in WebM, through FFmpeg's libraries, at a quality where text
// looks as it was.

#include <atomic>
#include <memory>
#include <string>

#include "frontends/recording/frame_queue.h"
#include "frontends/recording/recording.h"

namespace vel3::frontends {

class VideoRecording final : public Recording {
 public:
  // Creates the file (`format` is kMp4 or kWebm). On failure `error` names it
  // and the result is empty.
  static std::unique_ptr<VideoRecording> Create(const std::filesystem::path& path,
                                                RecordingFormat format,
                                                const RecordingOptions& options,
                                                std::string& error);
  ~VideoRecording() override;

  void add(const machine::PresentedFrame& frame) override;
  bool failed() const override { return failed_; }
  std::string finish(machine::MachineTime end) override;
  void stop_by(std::chrono::steady_clock::time_point when) override { queue_.stop_by(when); }

 private:
  struct Encoder;

  explicit VideoRecording(std::unique_ptr<Encoder> encoder);

  std::unique_ptr<Encoder> encoder_;
  bool finished_ = false;
  std::atomic<bool> failed_ = false;
  // Last, so that the encoder's thread ends before the rest goes.
  FrameQueue queue_;
};

}  // namespace vel3::frontends
