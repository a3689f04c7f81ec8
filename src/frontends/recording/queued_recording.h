#pragma once

// The shell every kind of recording shares: frames go through a FrameQueue to
// an encoder on a thread of its own, and finishing waits for the encoder to
// take the last of them before it ends the file.

#include <atomic>
#include <memory>
#include <string>

#include "frontends/recording/frame_queue.h"
#include "frontends/recording/recording.h"

namespace vel3::frontends {

// What makes one kind of file of the frames; called on the queue's thread.
class FrameEncoder {
 public:
  virtual ~FrameEncoder() = default;
  // The next picture the machine showed, from machine time `time` on. No
  // more pictures are encoded once `stop` is reached.
  virtual void take(std::unique_ptr<machine::FrameImage> image, machine::MachineTime time,
                    const EncodingStop& stop) = 0;
  // Why the file cannot be written; empty while it can.
  virtual const std::string& error() const = 0;
  // The run ended at `end`: writes the rest and closes the file. Returns an
  // empty string, or a message naming the file.
  virtual std::string finish(machine::MachineTime end, const EncodingStop& stop) = 0;
};

class QueuedRecording final : public Recording {
 public:
  explicit QueuedRecording(std::unique_ptr<FrameEncoder> encoder);
  ~QueuedRecording() override;

  void add(const machine::PresentedFrame& frame) override { queue_.add(frame); }
  bool failed() const override { return failed_; }
  std::string finish(machine::MachineTime end) override;
  void stop_by(std::chrono::steady_clock::time_point when) override { queue_.stop_by(when); }

 private:
  std::unique_ptr<FrameEncoder> encoder_;
  bool finished_ = false;
  std::atomic<bool> failed_ = false;
  // Last, so that the encoder's thread ends before the rest goes.
  FrameQueue queue_;
};

}  // namespace vel3::frontends
