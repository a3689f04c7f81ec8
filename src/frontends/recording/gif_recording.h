#pragma once

// An animated GIF of everything an adapter showed. Its frames are timed by
// GifPacing; each stores only the rectangle that changed, with a colour table
// of its own from the colours it holds.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "frontends/recording/frame_queue.h"
#include "frontends/recording/gif_pacing.h"
#include "frontends/recording/recording.h"
#include "frontends/recording/recording_canvas.h"

namespace vel3::frontends {

class GifRecording final : public Recording {
 public:
  // Creates the file. On failure `error` names it and the result is empty.
  static std::unique_ptr<GifRecording> Create(const std::filesystem::path& path,
                                              const RecordingOptions& options, std::string& error);
  ~GifRecording() override;

  void add(const machine::PresentedFrame& frame) override;
  bool failed() const override { return failed_; }
  std::string finish(machine::MachineTime end) override;
  void stop_by(std::chrono::steady_clock::time_point when) override { queue_.stop_by(when); }

 private:
  struct Encoder;
  using Pacing = GifPacing<std::unique_ptr<machine::FrameImage>>;

  explicit GifRecording(std::unique_ptr<Encoder> encoder);
  void show(std::vector<Pacing::Shown> shown);

  std::unique_ptr<Encoder> encoder_;
  // Set by the first frame, on the encoder's thread.
  std::optional<Pacing> pacing_;
  bool finished_ = false;
  std::atomic<bool> failed_ = false;
  // Last, so that the encoder's thread ends before the rest goes.
  FrameQueue queue_;
};

}  // namespace vel3::frontends
